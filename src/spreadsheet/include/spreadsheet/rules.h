#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/cell_address.h"

namespace spreadsheet {

// The limits a worksheet enforces.
using automation::kMaxCols;
using automation::kMaxRows;
inline constexpr size_t kMaxSheetNameLength = 31;

// Whether a row and column lie on a worksheet.
inline bool isCell(int32_t row, int32_t col);
// Each check throws an AutomationError with a message naming the value; nothing is changed.
inline void checkCell(int32_t row, int32_t col);
void checkSheetName(std::string_view name);

// Names of workbooks, windows and sheets compare without the characters of code 32 or below
// around them and without regard to case (Unicode case folding): a sheet listed as "Datos" is
// found under that name although it is stored as " Datos".
bool sameName(std::string_view a, std::string_view b);

using automation::columnName;
// "B7", or "$B$7" when absolute.
std::string cellAddress(int32_t row, int32_t col, bool absolute = false);

using automation::parseArea;

// An AutomationError with a generic code and this message.
[[noreturn]] void fail(const std::string& message);

[[noreturn]] void cellOutside(int32_t row, int32_t col);

inline bool isCell(int32_t row, int32_t col) {
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}
inline void checkCell(int32_t row, int32_t col) {
    if (!isCell(row, col)) cellOutside(row, col);
}

}  // namespace spreadsheet
