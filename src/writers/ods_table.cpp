/*
 * Streams one sheet as a table:table element, from front to back. The calls that write a cell go
 * through startCell(), which moves to the cell's row, fills the gap before the cell and leaves its
 * element open for the caller to finish. Gaps are unsigned differences from counters of the next
 * row and column, so cells must arrive in ascending order, after begin() and before end(). Free
 * functions turn date serials and cell text into their XML forms.
 */
#include "ods_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "automation/dates.h"
#include "surface/cell_address.h"
#include "xml_out.h"

namespace writers {

namespace {

constexpr uint32_t kMaxCols = surface::kOdsSheet.cols;

// Bytes of a cell text that need more than a copy in a paragraph.
constexpr std::array<bool, 256> makeSpecial() {
    std::array<bool, 256> special{};
    for (int c = 0; c < 0x20; ++c) special[c] = true;
    // Quotes are absent because paragraph content takes them as they are; the sheet name, an
    // attribute value, goes through XmlOut::attribute() instead.
    special['&'] = special['<'] = special['>'] = special[' '] = true;
    return special;
}
constexpr std::array<bool, 256> kSpecial = makeSpecial();

void writeCount(XmlOut& out, const char* attribute, uint32_t count) {
    out.put(' ');
    out.raw(attribute);
    out.raw("=\"");
    out.integer(count);
    out.put('"');
}

// A run of blanks as text:s; text:c only when there are several.
void writeSpaces(XmlOut& out, size_t count) {
    if (count == 1) return out.raw("<text:s/>");
    out.raw("<text:s text:c=\"");
    out.integer(count);
    out.raw("\"/>");
}

// Writes the text of a paragraph (see odsParagraphText).
void writeParagraphText(XmlOut& out, std::string_view text) {
    size_t plain = 0;  // the first byte not written yet
    // Ordinary bytes are not copied one at a time: text[plain, i) grows until a special byte needs
    // output of its own, then goes out in one piece.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kSpecial[c]) continue;
        if (c == ' ') {
            // A blank between two characters that are not blanks, tabs or line feeds is kept by
            // every reader; any other is collapsed or dropped unless it is a text:s.
            size_t end = i + 1;
            while (end < text.size() && text[end] == ' ') ++end;
            const bool afterText = i > 0 && text[i - 1] != '\t' && text[i - 1] != '\n';
            const bool beforeText = end < text.size() && text[end] != '\t' && text[end] != '\n';
            if (afterText && beforeText && end == i + 1) continue;
            out.raw(text.substr(plain, i - plain));
            size_t count = end - i;
            // With text on both sides, one blank can stay a plain character: three blanks between
            // two letters become a blank and a text:s with a text:c of 2. A leading or trailing
            // run goes wholly into text:s.
            if (afterText && beforeText) {
                out.put(' ');
                --count;
            }
            writeSpaces(out, count);
            plain = end;
            i = end - 1;
            continue;
        }
        out.raw(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '&':
                out.raw("&amp;");
                break;
            case '<':
                out.raw("&lt;");
                break;
            case '>':
                out.raw("&gt;");
                break;
            case '\t':
                // Calc drops text:tab from a cell's text, and keeps the character.
                out.put('\t');
                break;
            case '\n':
                // A line of a cell's text is a paragraph (Calc drops text:line-break).
                out.raw("</text:p><text:p>");
                break;
            default: {
                // A carriage return, kept as a character reference (a literal one reads as a
                // line feed).
                char reference[8];
                // With c below 0x20 the result is at most five characters and the terminator,
                // which fits the 8 bytes.
                const int n = std::snprintf(reference, sizeof reference, "&#%u;", c);
                out.raw(std::string_view(reference, static_cast<size_t>(n)));
                break;
            }
        }
    }
    out.raw(text.substr(plain));
}

}  // namespace

// The serial is split into a whole day and the milliseconds within it. 1.5 is day 1 and 43,200,000
// ms, giving 1899-12-31T12:00:00; 1.0 has no time and gives the date alone.
std::string odsDateValue(double serial) {
    const automation::DayTime t = automation::splitSerial(serial, automation::kMillisecondsPerDay);
    const automation::CivilDate c = automation::civilFromDay(t.day);
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    if (t.time != 0) {
        const int64_t seconds = t.time / 1000, milli = t.time % 1000;
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "T%02lld:%02lld:%02lld",
                           static_cast<long long>(seconds / 3600),
                           static_cast<long long>(seconds / 60 % 60),
                           static_cast<long long>(seconds % 60));
        // Trailing zeros are cut, so 250 ms ends as .25. The loop stops before the point because a
        // nonzero milli leaves a nonzero digit.
        if (milli != 0) {
            n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ".%03lld",
                               static_cast<long long>(milli));
            while (text[n - 1] == '0') --n;
        }
    }
    return std::string(text, static_cast<size_t>(n));
}

std::string odsParagraphText(std::string_view text) {
    std::string result;
    XmlOut out([&](std::string_view bytes) { result.append(bytes); }, 256);
    writeParagraphText(out, text);
    // XmlOut buffers its output, so result is complete only after the flush.
    out.flush();
    return result;
}

// The stream, styles, layout and the characters of the name are referred to, not copied, so they
// must outlive the table.
OdsTable::OdsTable(XmlOut& out, const OdsStyles& styles, const SheetLayout& layout,
                   std::string_view name, uint32_t lastCol)
    : out_(out), styles_(styles), layout_(layout), name_(name), lastCol_(lastCol) {}

void OdsTable::begin() {
    out_.raw("<table:table table:name=\"");
    out_.attribute(name_);
    out_.raw("\" table:style-name=\"");
    out_.raw(OdsStyles::kTableStyle);
    out_.raw("\">");
    writeColumns();
}

void OdsTable::end() {
    // Closes the open row and writes the layout rows after the last cell; nextRow_ is still 1
    // afterwards only if no row was written.
    moveToRow(0);
    // A table holds at least one row.
    if (nextRow_ == 1) writeEmptyRows(1, 1);
    out_.raw("</table:table>");
}

// Every column of the sheet, in runs: those of the layout with their width and format, the
// others with the default width.
void OdsTable::writeColumns() {
    // The first column not written yet. Layout ranges are expected in ascending order: an overlap
    // is cut at its start, and a range wholly behind next or past the last column is skipped. With
    // one range, 3 to 5, in 16,384 columns, the runs are 2, 3 and 16,379 long.
    uint32_t next = 1;
    for (const ColumnLayout& column : layout_.columns) {
        const uint32_t first = std::max(column.first, next);
        const uint32_t last = std::min(column.last, kMaxCols);
        if (first > last) continue;
        if (first > next) writeColumn(first - next, layout_.defaultColumnWidth, 0);
        writeColumn(last - first + 1, column.widthSet ? column.width : layout_.defaultColumnWidth,
                    column.style);
        next = last + 1;
    }
    if (next <= kMaxCols) writeColumn(kMaxCols - next + 1, layout_.defaultColumnWidth, 0);
}

void OdsTable::writeColumn(uint32_t count, double width, uint32_t style) {
    out_.raw("<table:table-column table:style-name=\"");
    out_.raw(styles_.column(width));
    out_.put('"');
    if (count > 1) writeCount(out_, "table:number-columns-repeated", count);
    const std::string_view cellStyle = styles_.cell(style, OdsStyles::Value::Plain);
    out_.raw(" table:default-cell-style-name=\"");
    // An empty name means the Default style, which is spelled out here because the attribute is
    // written for every column run; openRow() leaves the attribute out instead.
    out_.raw(cellStyle.empty() ? std::string_view("Default") : cellStyle);
    out_.raw("\"/>");
}

// Rows with a layout of their own and no cells go in their place; row 0 closes the table's rows.
void OdsTable::moveToRow(uint32_t row) {
    // Closing comes first because closeRow() advances nextRow_, from which the gaps below are
    // measured.
    closeRow();
    const auto& layouts = layout_.rows;
    while (nextLayout_ < layouts.size() && (row == 0 || layouts[nextLayout_].row < row)) {
        const RowLayout& layout = layouts[nextLayout_++];
        // A layout for a row already written, such as a second one for the same row, is dropped;
        // the unsigned difference below would wrap.
        if (layout.row < nextRow_) continue;
        writeEmptyRows(nextRow_, layout.row - nextRow_);
        openRow(layout.row, &layout);
        closeRow();
    }
    if (row == 0) return;
    // From nextRow_ 3, with a layout at row 6 and a cell in row 10, the output is rows 3 to 5
    // empty, row 6, rows 7 to 9 empty, then row 10 opened.
    writeEmptyRows(nextRow_, row - nextRow_);
    const RowLayout* layout = nullptr;
    if (nextLayout_ < layouts.size() && layouts[nextLayout_].row == row)
        layout = &layouts[nextLayout_++];
    openRow(row, layout);
}

void OdsTable::writeEmptyRows(uint32_t first, uint32_t count) {
    if (count == 0) return;
    out_.raw("<table:table-row");
    if (count > 1) writeCount(out_, "table:number-rows-repeated", count);
    out_.raw("><table:table-cell/></table:table-row>");
    nextRow_ = first + count;
}

void OdsTable::openRow(uint32_t row, const RowLayout* layout) {
    out_.raw("<table:table-row");
    // Without this reset, a row that has no layout would inherit the previous row's format.
    rowStyle_ = 0;
    if (layout) {
        out_.raw(" table:style-name=\"");
        out_.raw(styles_.row(*layout));
        out_.put('"');
        rowStyle_ = layout->style;
        const std::string_view cellStyle = styles_.cell(rowStyle_, OdsStyles::Value::Plain);
        if (!cellStyle.empty()) {
            out_.raw(" table:default-cell-style-name=\"");
            out_.raw(cellStyle);
            out_.put('"');
        }
    }
    out_.put('>');
    row_ = row;
    nextCol_ = 1;
}

// The rest of a row in a format of its own is that format's empty cells.
void OdsTable::closeRow() {
    if (row_ == 0) return;
    if (rowStyle_ != 0 && nextCol_ <= kMaxCols) writeEmptyCells(kMaxCols - nextCol_ + 1);
    // nextCol_ is still 1 only when the row got neither cells nor the fill above; the element
    // needs at least one cell.
    if (nextCol_ == 1) out_.raw("<table:table-cell/>");
    out_.raw("</table:table-row>");
    nextRow_ = row_ + 1;
    row_ = 0;
}

void OdsTable::writeEmptyCells(uint32_t count) {
    if (count == 0) return;
    out_.raw("<table:table-cell");
    if (count > 1) writeCount(out_, "table:number-columns-repeated", count);
    if (rowStyle_ != 0) writeStyleName(styles_.cell(rowStyle_, OdsStyles::Value::Plain));
    out_.raw("/>");
    nextCol_ += count;
}

void OdsTable::writeStyleName(std::string_view name) {
    if (name.empty()) return;
    out_.raw(" table:style-name=\"");
    out_.raw(name);
    out_.put('"');
}

void OdsTable::startCell(uint32_t row, uint32_t col, uint32_t style, OdsStyles::Value value) {
    if (row != row_) moveToRow(row);
    // A cell in column 5 after one in column 2 finds nextCol_ at 3 and gets two empty cells before
    // it. A column already written would wrap the count.
    writeEmptyCells(col - nextCol_);
    out_.raw("<table:table-cell");
    writeStyleName(styles_.cell(style != 0 ? style : rowStyle_, value));
    nextCol_ = col + 1;
}

void OdsTable::number(uint32_t row, uint32_t col, uint32_t style, double value) {
    startCell(row, col, style, OdsStyles::Value::Plain);
    // The number is formatted straight into the output buffer. The fixed text takes 41 bytes
    // before it and 3 after, within the 48 added to the longest number; advance() then claims just
    // the bytes used.
    char* const start = out_.reserve(kMaxNumberLength + 48);
    char* p = start;
    static constexpr std::string_view kStart = " office:value-type=\"float\" office:value=\"";
    std::memcpy(p, kStart.data(), kStart.size());
    p = formatNumber(p + kStart.size(), value);
    std::memcpy(p, "\"/>", 3);
    out_.advance(static_cast<size_t>(p + 3 - start));
}

void OdsTable::date(uint32_t row, uint32_t col, uint32_t style, double serial) {
    startCell(row, col, style, OdsStyles::Value::Date);
    out_.raw(" office:value-type=\"date\" office:date-value=\"");
    out_.raw(odsDateValue(serial));
    out_.raw("\"/>");
}

void OdsTable::boolean(uint32_t row, uint32_t col, uint32_t style, bool value) {
    startCell(row, col, style, OdsStyles::Value::Boolean);
    out_.raw(
        value ? std::string_view(" office:value-type=\"boolean\" office:boolean-value=\"true\"/>")
              : " office:value-type=\"boolean\" office:boolean-value=\"false\"/>");
}

void OdsTable::text(uint32_t row, uint32_t col, uint32_t style, std::string_view value) {
    startCell(row, col, style, OdsStyles::Value::Plain);
    out_.raw(" office:value-type=\"string\"><text:p>");
    writeParagraph(value);
    out_.raw("</text:p></table:table-cell>");
}

void OdsTable::writeParagraph(std::string_view text) {
    // Text without special bytes is copied whole after one scan; the first special byte sends the
    // full text to the slower path, as nothing has been written yet.
    for (unsigned char c : text) {
        if (kSpecial[c]) return writeParagraphText(out_, text);
    }
    out_.raw(text);
}

void OdsTable::empty(uint32_t row, uint32_t col, uint32_t style) {
    // An unformatted empty cell leaves the counters alone, so a later startCell() or closeRow()
    // covers it as part of a gap.
    if (style == 0) return;
    startCell(row, col, style, OdsStyles::Value::Plain);
    out_.raw("/>");
}

}  // namespace writers
