#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "writers/workbook_source.h"

namespace writers {

// The index of item in items, added at the end when it is not there yet: the writers number their
// distinct fonts, fills and formats this way.
template <typename T>
uint32_t intern(std::vector<T>& items, const T& item) {
    const auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) return static_cast<uint32_t>(found - items.begin());
    items.push_back(item);
    return static_cast<uint32_t>(items.size() - 1);
}

// Border line kinds as both file formats number them (BIFF8 XF records and the xlsx writer's
// border constants share this numbering).
enum class BorderLine : uint8_t {
    None = 0,
    Thin = 1,
    Medium = 2,
    Dashed = 3,
    Dotted = 4,
    Thick = 5,
    Double = 6,
    Hair = 7,
    MediumDashed = 8,
};

// The line a border of this style and weight is drawn with.
BorderLine borderLine(const BorderStyle& border);

// A Color value (0x00BBGGRR) as 0xRRGGBB.
constexpr uint32_t bgrToRgb(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The number format of a cell: general, or the built-in short date format.
inline constexpr uint16_t kGeneralFormat = 0;
inline constexpr uint16_t kShortDateFormat = 14;
// The first number format index a file may define itself.
inline constexpr uint16_t kFirstCustomFormat = 164;

// The number format index of a cell in a style: the style's own code (interned in custom, which
// the file then lists from kFirstCustomFormat), else the short date for a date, else general.
uint16_t numberFormatIndex(const CellStyle& style, bool date, std::vector<std::string>& custom);

// A date as the files store it. Date values count days from 1899-12-30; the files' serials
// count as if 1900 had a 29 February, so before 1900-03-01 they are one day less.
constexpr double fileDateSerial(double days) {
    return days >= 1 && days < 61 ? days - 1 : days;
}

// The files' dates start at 1900-01-01 (date value 2): earlier ones are written as text. A time
// of day alone (a value between 0 and 1, on no day) is a serial below 1, which the files hold.
constexpr bool fileHoldsDate(double days) {
    return days >= 2 || (days > 0 && days < 1);
}

// A column width in characters as both files store it, in 1/256 of the default font's digit:
// the digits' pixels (7 each, rounded) and the column's padding (5 pixels). 0 stays 0.
uint32_t storedColumnWidth(double characters);

// The window of a sheet within a file's rows and columns: the frozen rows and columns keep their
// count where the file holds it, and the first visible row and column move back so that every
// pane starts inside the sheet.
void fitWindow(SheetLayout& layout, uint32_t maxRows, uint32_t maxCols);

// The warning of a save that wrote a sheet's early dates as text.
std::string earlyDatesWarning(const std::string& path, const std::string& sheetName);

}  // namespace writers
