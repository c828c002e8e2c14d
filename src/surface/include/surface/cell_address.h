#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Cells as callers address them through every provider of "Excel.Application".
namespace surface {

// The size of a worksheet.
inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxCols = 16384;

// "A", "Z", "AA", ... "XFD".
std::string columnName(int32_t col);

// Reads an address as the classic model writes it: "B7", "$B$7", "B7:D9", "B:D" (whole
// columns), "3:5" (whole rows), in any case and with the corners in either order. Returns false
// for anything else, or for an address outside the worksheet.
bool parseArea(std::string_view text, int32_t& firstRow, int32_t& firstCol, int32_t& lastRow,
               int32_t& lastCol);

}  // namespace surface
