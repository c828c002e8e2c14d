#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "writers/workbook_source.h"

namespace writers {

class XmlOut;

// A worksheet part (xl/worksheets/sheetN.xml) written as its cells come, row by row. begin()
// writes what goes before the cells, the cell calls the rows, end() the rest. Cells come in
// row-major order; each element of the sheet has its own function.
class SheetXml {
  public:
    // formatOf gives the cell format of a column's or row's style.
    using FormatOf = std::function<uint32_t(uint32_t style)>;
    SheetXml(XmlOut& out, const SheetLayout& layout, uint32_t lastRow, uint32_t lastCol,
             bool selected, FormatOf formatOf);

    void begin();
    void number(uint32_t row, uint32_t col, uint32_t format, double value);
    void boolean(uint32_t row, uint32_t col, uint32_t format, bool value);
    void text(uint32_t row, uint32_t col, uint32_t format, std::string_view value);
    void empty(uint32_t row, uint32_t col, uint32_t format);
    void end();

  private:
    struct Letters {
        char text[3];
        uint8_t size;
    };

    void writeDimension();
    void writeSheetViews();
    void writePane();
    void writeFormatProperties();
    void writeColumns();
    void writeAutoFilter();
    void writePageMargins();

    // The start of a cell element up to its type: "<c r="B7" s="3"".
    void startCell(uint32_t row, uint32_t col, uint32_t format);
    void moveToRow(uint32_t row);
    void openRow(uint32_t row, const RowLayout* height);
    void closeRow();
    const Letters& letters(uint32_t col);

    XmlOut& out_;
    const SheetLayout& layout_;
    uint32_t lastRow_, lastCol_;
    bool selected_;
    FormatOf formatOf_;
    std::vector<Letters> letters_;  // by column - 1
    uint32_t row_ = 0;              // the open row, 0 before the first
    char rowText_[12] = {};
    uint8_t rowSize_ = 0;
    size_t nextHeight_ = 0;  // the first row height not written yet
};

}  // namespace writers
