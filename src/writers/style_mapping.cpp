/*
 * Translates cell styles, column widths and window settings into the numbers spreadsheet files
 * store. The functions keep no state: the list of custom formats and the sheet layout belong to
 * the caller and are changed in place.
 */
#include "style_mapping.h"

#include <algorithm>
#include <cmath>
#include "automation/translation.h"

namespace writers {

namespace {
constexpr double kDigitPixels = 7;
constexpr double kColumnPadding = 5;
}  // namespace

// A format's index is its place in custom plus 164: the first distinct code gets 164, the next
// 165, and a repeated code its earlier index. The list must therefore keep its order for the whole
// save.
uint16_t numberFormatIndex(const CellStyle& style, bool date, std::vector<std::string>& custom) {
    if (style.numberFormat.empty())
        return date || style.dateFormat ? kShortDateFormat : kGeneralFormat;
    auto found = std::find(custom.begin(), custom.end(), style.numberFormat);
    if (found == custom.end()) found = custom.insert(found, style.numberFormat);
    return static_cast<uint16_t>(kFirstCustomFormat + (found - custom.begin()));
}

uint32_t storedColumnWidth(double characters) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(characters > 0)) return 0;
    const double pixels = std::round(characters * kDigitPixels) + kColumnPadding;
    // The cast cuts off the fraction: 10 characters make 75 pixels, and 75 / 7 * 256 is stored as
    // 2742.
    return static_cast<uint32_t>(pixels / kDigitPixels * 256);
}

// Both limits must be at least 1, or the subtraction wraps around. Frozen counts are cut first,
// which keeps each upper bound below at 1 or more: with 100 rows and 10 frozen, topRow ends at 90
// at most.
void fitWindow(SheetLayout& layout, uint32_t maxRows, uint32_t maxCols) {
    layout.frozenRows = std::min(layout.frozenRows, maxRows - 1);
    layout.frozenCols = std::min(layout.frozenCols, maxCols - 1);
    layout.topRow = std::clamp(layout.topRow, 1u, maxRows - layout.frozenRows);
    layout.leftCol = std::clamp(layout.leftCol, 1u, maxCols - layout.frozenCols);
}

BorderLine borderLine(const BorderStyle& border) {
    const bool heavy =
        border.weight == BorderWeight::Medium || border.weight == BorderWeight::Thick;
    switch (border.lineStyle) {
        case LineStyle::None:
            return BorderLine::None;
        case LineStyle::Continuous:
            switch (border.weight) {
                case BorderWeight::Hairline:
                    return BorderLine::Hair;
                case BorderWeight::Medium:
                    return BorderLine::Medium;
                case BorderWeight::Thick:
                    return BorderLine::Thick;
                default:
                    return BorderLine::Thin;
            }
        case LineStyle::Dash:
            // Only continuous and dashed lines depend on the weight.
            return heavy ? BorderLine::MediumDashed : BorderLine::Dashed;
        case LineStyle::Dot:
            return BorderLine::Dotted;
        case LineStyle::Double:
            return BorderLine::Double;
    }
    return BorderLine::None;
}

std::string earlyDatesWarning(const std::string& path, const std::string& sheetName) {
    return automation::arg(EXCELDATOS_TR("writers",
                                         "The sheet '%1' of '%2' has dates before 1900, "
                                         "which the file cannot hold as dates: they "
                                         "are written as text (yyyy-mm-dd)."),
                           {sheetName, path});
}

}  // namespace writers
