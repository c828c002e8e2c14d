#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ods_styles.h"
#include "writers/workbook_source.h"

namespace writers {

class XmlOut;

// One sheet of content.xml (a table:table element) written as its cells come, row by row:
// begin() writes the table's start and its columns, the cell calls the rows, end() the rest.
// Cells come in row-major order. Empty cells between two cells, and empty rows between two rows,
// are one element repeated; each element of the table has its own function.
class OdsTable {
  public:
    OdsTable(XmlOut& out, const OdsStyles& styles, const SheetLayout& layout, std::string_view name,
             uint32_t lastCol);

    void begin();
    void number(uint32_t row, uint32_t col, uint32_t style, double value);
    void date(uint32_t row, uint32_t col, uint32_t style, double serial);
    void boolean(uint32_t row, uint32_t col, uint32_t style, bool value);
    void text(uint32_t row, uint32_t col, uint32_t style, std::string_view value);
    void empty(uint32_t row, uint32_t col, uint32_t style);
    void end();

  private:
    void writeColumns();
    void writeColumn(uint32_t count, double width, uint32_t style);
    // Moves to the row of the next cell, closing the open one and writing the rows between.
    void moveToRow(uint32_t row);
    void writeEmptyRows(uint32_t first, uint32_t count);
    void openRow(uint32_t row, const RowLayout* layout);
    void closeRow();
    // The cell's start up to its value: the empty cells before it, "<table:table-cell" and its
    // style; the style of a cell without one of its own is the row's.
    void startCell(uint32_t row, uint32_t col, uint32_t style, OdsStyles::Value value);
    void writeEmptyCells(uint32_t count);
    void writeStyleName(std::string_view name);
    void writeParagraph(std::string_view text);

    XmlOut& out_;
    const OdsStyles& styles_;
    const SheetLayout& layout_;
    std::string_view name_;
    uint32_t lastCol_;
    uint32_t row_ = 0;       // the open row, 0 when none is
    uint32_t nextRow_ = 1;   // the first row not written yet
    uint32_t nextCol_ = 1;   // the first column of the open row not written yet
    uint32_t rowStyle_ = 0;  // the open row's format, 0 for none
    size_t nextLayout_ = 0;  // the first row layout not written yet
};

// A date serial (days since 1899-12-30) as office:date-value writes it: the date, and the time
// to the millisecond (what a serial of the year 9999 still holds) when there is one.
std::string odsDateValue(double serial);

// The text of a cell as the content of its paragraphs: XML escapes, blanks that a reader would
// collapse as text:s, each line a paragraph, tabs and carriage returns as characters (LibreOffice
// Calc drops text:tab and text:line-break from a cell). The text holds no other control
// characters (checked before).
std::string odsParagraphText(std::string_view text);

}  // namespace writers
