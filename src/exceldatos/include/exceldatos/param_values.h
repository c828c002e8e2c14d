#pragma once

#include <cstdint>
#include <string>

#include "forms/color.h"
#include "forms/font_style.h"

namespace exceldatos {

// What the dialog "Parámetros" edits, in the export component's terms.
struct TParamValues {
    // The opening mode, in the order of the radio buttons: new application, new workbook, new
    // worksheet, active sheet (the component's TExcelOpen).
    int formaAper = 0;
    bool title = true;
    bool condition = true;
    bool titleBar = true;
    // The options that shape the table: fitted columns, frozen header, autofilter, typed values.
    bool autoFit = false;
    bool freezeHeader = false;
    bool autoFilter = false;
    bool typedValues = false;
    struct Font {
        std::string name;
        int size = 0;
        forms::TFontStyles style;
        forms::TColor color = 0;
    };
    Font fontTitle;
    Font fontCondition;
    // The start cell; -1 for the active cell's column or row.
    int32_t x = -1;
    int32_t y = -1;
};

}  // namespace exceldatos
