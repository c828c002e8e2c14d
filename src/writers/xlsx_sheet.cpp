/*
 * Streams a worksheet part to an XmlOut without holding its cells. begin() writes the view,
 * defaults and columns, the cell calls open and close rows as the row number changes, and end()
 * writes the leftover rows and the closing elements. The open row (row_, 0 for none) and the next
 * unwritten row layout (nextHeight_) only move forward, so both the cells and layout.rows must
 * come in ascending row order. The current row's digits and the letters of the columns are kept as
 * text, so a cell reference is copied together and not formatted anew.
 */
#include "xlsx_sheet.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "style_mapping.h"
#include "text_check.h"
#include "xlsx_parts.h"
#include "xml_out.h"

namespace writers {

namespace {

// A width in characters as the file stores it.
double fileColumnWidth(double characters) {
    return storedColumnWidth(characters) / 256.0;
}

// The value is written raw, so it must hold nothing that needs escaping; the callers pass cell
// references and fixed pane names.
void writeAttribute(XmlOut& out, const char* name, std::string_view value) {
    out.put(' ');
    out.raw(name);
    out.raw("=\"");
    out.raw(value);
    out.put('"');
}

void writeNumberAttribute(XmlOut& out, const char* name, double value) {
    out.put(' ');
    out.raw(name);
    out.raw("=\"");
    out.number(value);
    out.put('"');
}

}  // namespace

// The output and the layout are kept as references, so both have to outlive this object.
SheetXml::SheetXml(XmlOut& out, const SheetLayout& layout, uint32_t lastRow, uint32_t lastCol,
                   bool selected, FormatOf formatOf)
    : out_(out),
      layout_(layout),
      lastRow_(lastRow),
      lastCol_(lastCol),
      selected_(selected),
      formatOf_(std::move(formatOf)) {
    letters(lastCol_);
}

// Entry n - 1 holds the letters of column n, and the table grows up to the column asked for.
// Growing can move the entries, so a returned reference holds only until the next growth.
const SheetXml::Letters& SheetXml::letters(uint32_t col) {
    while (letters_.size() < col) {
        const uint32_t n = static_cast<uint32_t>(letters_.size()) + 1;
        // Zeroed because startCell() copies all three bytes whatever the size. Three letters reach
        // column 18278 (ZZZ).
        Letters entry{};
        const std::string name = cellName(1, n);
        entry.size = static_cast<uint8_t>(name.size() - 1);
        std::memcpy(entry.text, name.data(), entry.size);
        letters_.push_back(entry);
    }
    return letters_[col - 1];
}

void SheetXml::begin() {
    out_.raw(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">");
    // The schema fixes the order of these elements, all of them before sheetData.
    writeDimension();
    writeSheetViews();
    writeFormatProperties();
    writeColumns();
    out_.raw("<sheetData>");
}

void SheetXml::end() {
    closeRow();
    // No cell has this row number, so the call writes the remaining rows that have a layout but no
    // cells, then returns without opening another.
    moveToRow(UINT32_MAX);
    out_.raw("</sheetData>");
    // The schema wants the filter after the cells and before the margins.
    writeAutoFilter();
    writePageMargins();
    out_.raw("</worksheet>\n");
}

void SheetXml::writeDimension() {
    CellArea used;
    // Only the last corner is set here; the first corner, and the whole area of a sheet without
    // cells, keep the defaults of CellArea.
    if (lastRow_ > 0 && lastCol_ > 0) {
        used.lastRow = lastRow_;
        used.lastCol = lastCol_;
    }
    out_.raw("<dimension ref=\"");
    out_.raw(rangeRef(used));
    out_.raw("\"/>");
}

// The window's first visible cell (of the top-left pane when frozen), written when not A1.
void SheetXml::writeSheetViews() {
    out_.raw("<sheetViews><sheetView");
    if (selected_) out_.raw(" tabSelected=\"1\"");
    if (layout_.topRow != 1 || layout_.leftCol != 1)
        writeAttribute(out_, "topLeftCell", cellName(layout_.topRow, layout_.leftCol));
    out_.raw(" workbookViewId=\"0\"");
    if (layout_.frozenRows == 0 && layout_.frozenCols == 0) {
        out_.raw("/></sheetViews>");
        return;
    }
    out_.put('>');
    writePane();
    out_.raw("</sheetView></sheetViews>");
}

// The rows and columns frozen from the window's first visible ones; the pane's top-left cell is
// the first one the bottom-right pane shows.
void SheetXml::writePane() {
    const uint32_t rows = layout_.frozenRows, cols = layout_.frozenCols;
    const uint32_t top = layout_.topRow, left = layout_.leftCol;
    // Expects at least one frozen row or column, which writeSheetViews() checks first. With topRow
    // 5, leftCol 1 and two frozen rows, the active pane is bottomLeft, ySplit is 2 and the pane
    // starts at A7.
    const char* active = rows && cols ? "bottomRight" : rows ? "bottomLeft" : "topRight";
    out_.raw("<pane");
    if (cols) writeNumberAttribute(out_, "xSplit", cols);
    if (rows) writeNumberAttribute(out_, "ySplit", rows);
    writeAttribute(out_, "topLeftCell", cellName(top + rows, left + cols));
    writeAttribute(out_, "activePane", active);
    out_.raw(" state=\"frozen\"/>");
    if (rows && cols) {
        // The two panes beside the active one keep a selection of their own first cell.
        const std::string right = cellName(top, left + cols), below = cellName(top + rows, left);
        out_.raw("<selection pane=\"topRight\"");
        writeAttribute(out_, "activeCell", right);
        writeAttribute(out_, "sqref", right);
        out_.raw("/><selection pane=\"bottomLeft\"");
        writeAttribute(out_, "activeCell", below);
        writeAttribute(out_, "sqref", below);
        out_.raw("/>");
    }
    out_.raw("<selection");
    writeAttribute(out_, "pane", active);
    out_.raw("/>");
}

void SheetXml::writeFormatProperties() {
    out_.raw("<sheetFormatPr");
    writeNumberAttribute(out_, "defaultRowHeight", layout_.defaultRowHeight);
    out_.raw("/>");
}

void SheetXml::writeColumns() {
    // A cols element must hold at least one col, so it is left out altogether when there is none.
    if (layout_.columns.empty()) return;
    out_.raw("<cols>");
    for (const ColumnLayout& column : layout_.columns) {
        out_.raw("<col");
        writeNumberAttribute(out_, "min", column.first);
        writeNumberAttribute(out_, "max", column.last);
        // A column listed only for its style still gets a width, the sheet's default, but is not
        // marked as custom.
        const double width = column.widthSet ? column.width : layout_.defaultColumnWidth;
        writeNumberAttribute(out_, "width", fileColumnWidth(width));
        if (column.style != 0) writeNumberAttribute(out_, "style", formatOf_(column.style));
        if (column.widthSet) out_.raw(" customWidth=\"1\"");
        out_.raw("/>");
    }
    out_.raw("</cols>");
}

void SheetXml::writeAutoFilter() {
    if (!layout_.autoFilter) return;
    out_.raw("<autoFilter ref=\"");
    out_.raw(rangeRef(*layout_.autoFilter));
    out_.raw("\"/>");
}

void SheetXml::writePageMargins() {
    out_.raw(
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/>");
}

// Rows with a height of their own and no cells go in the order of the rows.
void SheetXml::moveToRow(uint32_t row) {
    closeRow();
    const auto& heights = layout_.rows;
    // With layouts for rows 2, 5 and 7 and a cell in row 5 after row 1, this writes row 2 as an
    // empty element, the code below opens row 5 with its height, and row 7 waits.
    while (nextHeight_ < heights.size() && heights[nextHeight_].row < row) {
        openRow(heights[nextHeight_].row, &heights[nextHeight_]);
        out_.raw("/>");
        // The row was closed by "/>", so it must not count as open, or closeRow() would add a
        // stray end tag.
        row_ = 0;
        ++nextHeight_;
    }
    if (row == UINT32_MAX) return;
    const RowLayout* height = nullptr;
    if (nextHeight_ < heights.size() && heights[nextHeight_].row == row) {
        height = &heights[nextHeight_++];
    }
    openRow(row, height);
    out_.put('>');
}

// Leaves the start tag unfinished, so that moveToRow() can end it with "/>" for a row without
// cells or ">" for one with cells.
void SheetXml::openRow(uint32_t row, const RowLayout* height) {
    row_ = row;
    // to_chars writes no terminator, hence the stored size. A 32-bit row needs at most 10 of the
    // 12 bytes.
    rowSize_ = static_cast<uint8_t>(std::to_chars(rowText_, rowText_ + sizeof rowText_, row).ptr -
                                    rowText_);
    out_.raw("<row r=\"");
    out_.raw(std::string_view(rowText_, rowSize_));
    out_.put('"');
    if (!height) return;
    if (height->style != 0) {
        writeNumberAttribute(out_, "s", formatOf_(height->style));
        out_.raw(" customFormat=\"1\"");
    }
    writeNumberAttribute(out_, "ht", height->height);
    if (height->heightSet) out_.raw(" customHeight=\"1\"");
}

void SheetXml::closeRow() {
    if (row_ == 0) return;
    out_.raw("</row>");
    row_ = 0;
}

void SheetXml::startCell(uint32_t row, uint32_t col, uint32_t format) {
    if (row != row_) moveToRow(row);
    const Letters& name = letters(col);
    // The longest start is 35 bytes: 6 for the tag, 3 letters, 10 digits, a quote, and 15 for the
    // format attribute.
    char* const start = out_.reserve(48);
    char* p = start;
    std::memcpy(p, "<c r=\"", 6);
    p += 6;
    // Copies a fixed number of bytes, here and for the row, but advances only by the real size.
    // For B7 all three letter bytes are copied, p moves by one, and the row's digits overwrite the
    // surplus.
    std::memcpy(p, name.text, sizeof name.text);
    p += name.size;
    std::memcpy(p, rowText_, sizeof rowText_);
    p += rowSize_;
    *p++ = '"';
    if (format != 0) {
        std::memcpy(p, " s=\"", 4);
        p = std::to_chars(p + 4, p + 16, format).ptr;
        *p++ = '"';
    }
    out_.advance(static_cast<size_t>(p - start));
}

void SheetXml::number(uint32_t row, uint32_t col, uint32_t format, double value) {
    startCell(row, col, format);
    // The markup around the number takes 4 + 8 bytes, within the 16 added. There is no type
    // attribute, as a cell's value is numeric by default.
    char* const start = out_.reserve(kMaxNumberLength + 16);
    char* p = start;
    std::memcpy(p, "><v>", 4);
    p = formatNumber(p + 4, value);
    std::memcpy(p, "</v></c>", 8);
    out_.advance(static_cast<size_t>(p + 8 - start));
}

void SheetXml::boolean(uint32_t row, uint32_t col, uint32_t format, bool value) {
    startCell(row, col, format);
    out_.raw(value ? std::string_view(" t=\"b\"><v>1</v></c>") : " t=\"b\"><v>0</v></c>");
}

// Texts go inline. A shared string table made the benchmark's save slower and its file larger:
// repeated texts deflate well in place, and the table costs a lookup per text.
void SheetXml::text(uint32_t row, uint32_t col, uint32_t format, std::string_view value) {
    startCell(row, col, format);
    out_.raw(needsPreserve(value)
                 ? std::string_view(" t=\"inlineStr\"><is><t xml:space=\"preserve\">")
                 : " t=\"inlineStr\"><is><t>");
    out_.cellText(value);
    out_.raw("</t></is></c>");
}

// A cell without value or format holds nothing to write.
void SheetXml::empty(uint32_t row, uint32_t col, uint32_t format) {
    // Returning before startCell() also keeps such a cell from opening a row; if the row has a
    // layout, moveToRow() still writes it.
    if (format == 0) return;
    startCell(row, col, format);
    out_.raw("/>");
}

}  // namespace writers
