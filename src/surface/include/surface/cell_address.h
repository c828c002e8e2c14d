#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "automation/translation.h"

// Cells as callers address them through every provider of "Excel.Application".
namespace surface {

// The size of a worksheet.
inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxCols = 16384;

// The sheet a file format holds: an .xlsx file the whole worksheet, an .xls (BIFF8) file less.
struct SheetSize {
    int32_t rows;
    int32_t cols;
    const char* file;  // "an .xls file"
};
inline constexpr SheetSize kXlsxSheet{kMaxRows, kMaxCols,
                                      EXCELDATOS_TR_NOOP("surface", "an .xlsx file")};
inline constexpr SheetSize kXlsSheet{65536, 256, EXCELDATOS_TR_NOOP("surface", "an .xls file")};
inline constexpr SheetSize kOdsSheet{kMaxRows, kMaxCols,
                                     EXCELDATOS_TR_NOOP("surface", "an .ods file")};

// Why a sheet whose used part reaches `lastRow` and `lastCol` does not fit `size`; empty when it
// fits. "the sheet 'Datos' has more than 65,536 rows or 256 columns, more than an .xls file
// holds."
std::string sheetOverflow(std::string_view sheet, int64_t lastRow, int64_t lastCol,
                          const SheetSize& size);

// "A", "Z", "AA", ... "XFD".
std::string columnName(int32_t col);

// Reads an address as the classic model writes it: "B7", "$B$7", "B7:D9", "B:D" (whole
// columns), "3:5" (whole rows), in any case and with the corners in either order. Returns false
// for anything else, or for an address outside the worksheet.
bool parseArea(std::string_view text, int32_t& firstRow, int32_t& firstCol, int32_t& lastRow,
               int32_t& lastCol);

}  // namespace surface
