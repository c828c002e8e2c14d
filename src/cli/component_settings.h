#pragma once

#include "export_options.h"

namespace exceldatos {
class TExceldatos;
}

namespace cli {

// Sets the component up for a run: its options, texts, start cell and fonts, and how it
// opens the spreadsheet. Without a title, the start row is passed one less, so that what
// follows the title's row begins on the start cell's own row.
void configureComponent(exceldatos::TExceldatos& ed, const ExportOptions& o);

}  // namespace cli
