#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "automation/object.h"
#include "automation/variant.h"
#include "surface/cell_address.h"

// The rules every provider follows, with their messages. Each check throws an AutomationError
// naming the value; nothing is changed.
namespace surface {

inline constexpr size_t kMaxSheetNameLength = 31;  // UTF-16 code units
inline constexpr double kMaxColumnWidth = 255;     // characters
inline constexpr double kMaxRowHeight = 409;       // points
inline constexpr int32_t kMaxSheetsInNewWorkbook = 255;

// An AutomationError with a generic code and this message.
[[noreturn]] void fail(const std::string& message);
// The error of every call on an application that has ended, or on an object whose connection or
// document is gone: AutomationError (Disconnected) "The object invoked has disconnected from its
// clients", followed by ": " and the reason when one is given.
[[noreturn]] void disconnected(const std::string& reason = {});
// SaveAs given an empty file name.
[[noreturn]] void noFileName();
// AutoFilterMode set to True: only a range's AutoFilter puts a filter on.
[[noreturn]] void autoFilterModeOnlyOff();
// A range argument of a worksheet member that is not a range of that worksheet.
[[noreturn]] void rangeOfAnotherSheet(std::string_view member);
// An address argument that is not a cell or an area ("A1", "A1:C3").
[[noreturn]] void notACellAddress(std::string_view text);
// Columns or Rows given an address that is not whole columns ("B:D") or whole rows ("2:5").
[[noreturn]] void notColumns(std::string_view text);
[[noreturn]] void notRows(std::string_view text);

// Whether a row and column lie on a worksheet.
inline bool isCell(int32_t row, int32_t col) {
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}
[[noreturn]] void cellOutside(int32_t row, int32_t col);
inline void checkCell(int32_t row, int32_t col) {
    if (!isCell(row, col)) cellOutside(row, col);
}
// "B7", or "$B$7" when absolute.
std::string cellAddress(int32_t row, int32_t col, bool absolute = false);

// What a cell cannot hold: a number that is not finite, a date that is not, an object.
[[noreturn]] void notFinite(bool date);
[[noreturn]] void objectInCell();

// The characters a sheet name cannot hold (besides an apostrophe at either end).
inline constexpr std::string_view kSheetNameForbidden = "[]:*?/\\";
void checkSheetName(std::string_view name);
[[noreturn]] void sheetExists(std::string_view name, std::string_view workbook);
[[noreturn]] void notASheetOf(size_t argument, std::string_view workbook);
// The name of the n-th sheet a workbook numbers: "Hoja4", or after the stem of the workbook's
// own names ("Sheet4").
inline constexpr std::string_view kSheetNameStem = "Hoja";
std::string sheetName(int n, std::string_view stem = kSheetNameStem);

// An object variant that holds no object ("Nothing").
inline automation::Variant nothing() {
    return automation::Variant(automation::ObjectRef());
}
// Whether an optional argument was left out.
inline bool isMissing(const automation::Variant& v) {
    return v.isEmpty() || v.isNull();
}

// The spreadsheet's rule, which every provider of "Excel.Application" answers by: names of
// workbooks, windows and sheets compare without the characters of code 32 or below around them
// and without regard to case (Unicode case folding): a sheet listed as "Datos" is found under
// that name although it is stored as " Datos". The component compares the names it looks for
// by a rule of its own (ASCII folding, in ExcelDatos.cpp).
bool sameName(std::string_view a, std::string_view b);

// The 0-based position of the item that argument 0 names: a number counted from 1, or a name
// that findByName looks up (-1 when none). Throws "Subscript out of range" otherwise.
int itemIndex(const automation::Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what);

// Ranges.
[[noreturn]] void tooManyToRead(int64_t cells);
[[noreturn]] void noLine(const char* what, int32_t i);  // "column", "row"
[[noreturn]] void autoFitNeedsLines();
void checkColumnWidth(double width, const automation::Variant& given);
void checkRowHeight(double height, const automation::Variant& given);
// A window's scroll position or split: between low and high.
void checkBetween(int32_t value, int32_t low, int32_t high, std::string_view member);
int32_t checkSheetsInNewWorkbook(int32_t count);

// Fonts and borders.
void checkFontName(std::string_view name);
// A number format code: at most 255 characters. "General" (in any case) and an empty code give
// the general format, returned as empty.
std::string checkNumberFormat(std::string_view code);
void checkFontSize(double size, const automation::Variant& given);
// The edge Borders(index) names: 0 left, 1 top, 2 bottom, 3 right.
int edgeOf(int32_t index);
// The classic codes of line styles and weights, each checked against its list.
inline constexpr int32_t kContinuous = 1, kDash = -4115, kDot = -4118, kDouble = -4119;
inline constexpr int32_t kHairline = 1, kThin = 2, kMedium = -4138, kThick = 4;
void checkLineStyle(int32_t code);
void checkWeight(int32_t code);

}  // namespace surface
