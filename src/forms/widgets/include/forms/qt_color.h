#pragma once

#include <QColor>

#include "forms/color.h"

namespace forms {

// The colour to display: plain colours as they are, system references through the palette of
// the running application (black when there is none or the number is unknown).
QColor toQColor(TColor c);
// The plain colour value of a displayed colour (alpha is dropped).
TColor fromQColor(const QColor& c);

}  // namespace forms
