#pragma once

#include <string>

#include "writers/workbook_source.h"

namespace writers {

// Which characters a file format carries besides those of a cell text's UTF-8.
enum class TextLimit {
    Utf8,  // any character (.csv, .xls)
    Xml,   // not U+FFFE or U+FFFF (.xlsx names; cell texts carry them escaped)
};

// Throws the save failure of path when a sheet name or a font name is not UTF-8 or holds a
// character the file cannot carry in a name (a control character, or one XML does not allow).
void checkNames(const WorkbookSource& book, const std::string& path, TextLimit limit);

// Throws the save failure of path, naming the cell, when its text is not UTF-8 or holds a
// character the format cannot carry.
void checkCellText(const CellView& cell, const std::string& sheetName, const std::string& path,
                   TextLimit limit);

// Throws the save failure of path, naming the cell and the text's length, when the text is longer
// than a cell of an .xlsx or .xls file holds (kMaxCellTextLength UTF-16 units).
void checkCellLength(const CellView& cell, const std::string& sheetName, const std::string& path);

// "B3" for row 3, column 2.
std::string cellName(uint32_t row, uint32_t col);

// Throws the save failure of path for a cell.
[[noreturn]] void failCell(const CellView& cell, const std::string& sheetName,
                           const std::string& path, const std::string& reason);

}  // namespace writers
