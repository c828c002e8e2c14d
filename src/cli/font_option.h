#pragma once

#include <optional>
#include <string>

#include "forms/color.h"
#include "forms/font_style.h"

namespace forms {
class TFont;
}
namespace exceldatos {
class TFontxl;
}

namespace cli {

// A font given on the command line as "Name,Size[,bold][,italic][,underline][,#RRGGBB]".
// Without a colour the font keeps the colour it had.
struct FontSpec {
    std::string name;
    int size = 0;
    forms::TFontStyles style;
    std::optional<forms::TColor> color;

    // Throws UsageError naming the option and the part that is wrong.
    static FontSpec parse(const std::string& option, const std::string& text);

    void applyTo(forms::TFont& font) const;
    void applyTo(exceldatos::TFontxl& font) const;
};

}  // namespace cli
