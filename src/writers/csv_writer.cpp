/*
 * Writes the workbook's active sheet, and any sheets it continues on, as one UTF-8 CSV text
 * through a temporary file that is committed last. Rows and fields are appended to out_, which
 * goes to the file in chunks. The position lives in row_, the output row being filled, and
 * written_, the fields begun in it; both carry over from cell to cell, and row_ from sheet to
 * sheet. Since output is only appended, cells have to arrive by ascending row, then column.
 */
#include "csv_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "automation/dates.h"
#include "temp_file.h"
#include "text_check.h"

namespace writers {

namespace {

// Tested after each cell, so the buffer can pass this size by one cell's text and separators.
constexpr size_t kFlushSize = 1 << 20;

void flush(TempFile& file, std::string& out) {
    file.write(out);
    out.clear();
}

// Quotes a field only when it holds a comma, quote or line break, doubling inner quotes: a"b
// becomes "a""b".
void appendQuoted(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t skipDigits(std::string_view text, size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

// A number as written: an optional sign, digits with an optional decimal point, an optional
// exponent ("-2.5", "+1e10", "-12345678901234567890").
bool isWrittenNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t start = i;
    i = skipDigits(text, i);
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    size_t digits = i - start;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        i = skipDigits(text, i);
        digits += i - fraction;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponent = i;
        i = skipDigits(text, i);
        if (i == exponent) return false;
    }
    return i == text.size();
}

// Text that a spreadsheet opening the file would run as a formula.
bool startsLikeFormula(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
        return false;
    // A signed number keeps its form: "-2.5" is left alone, but "-2+3" counts as a formula.
    return !isWrittenNumber(text);
}

void appendText(std::string& out, std::string_view text, bool guardFormulas) {
    if (guardFormulas && startsLikeFormula(text)) {
        // The apostrophe goes in before quoting, so it lands inside the quotes: =A1,B1 becomes
        // "'=A1,B1".
        appendQuoted(out, "'" + std::string(text));
        return;
    }
    appendQuoted(out, text);
}

void appendNumber(std::string& out, double value) {
    char buffer[32];
    // Gives the shortest digits that read back as the same double, whatever the locale; these take
    // at most 24 characters, so the buffer suffices.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

void CsvWriter::save(const std::string& path) {
    // Set before any cell is visited, because the text check in writeSheet takes it.
    path_ = path;
    TempFile file(path);
    writeSheets(file);
    file.commit();
}

// The active sheet, then those it continues on.
std::vector<int> CsvWriter::sheets() const {
    std::vector<int> all{book_.activeSheet()};
    for (const std::string& name : continued_)
        for (int s = 0; s < book_.sheetCount(); ++s)
            if (book_.sheetName(s) == name && s != all.front()) all.push_back(s);
    return all;
}

void CsvWriter::writeSheets(TempFile& file) {
    const std::vector<int> all = sheets();
    // The widest sheet sets the width of every row, so this must be known before the first row is
    // ended.
    for (int sheet : all) columns_ = std::max(columns_, book_.lastCol(sheet));
    // The UTF-8 byte order mark, by which spreadsheets recognise the encoding.
    out_ = "\xEF\xBB\xBF";
    for (size_t i = 0; i < all.size(); ++i) writeSheet(file, all[i], i == 0 ? 0 : headRows_);
    flush(file, out_);
}

// The sheet's rows after the first `skipped`, after the rows written so far.
void CsvWriter::writeSheet(TempFile& file, int sheet, uint32_t skipped) {
    const std::string sheetName = book_.sheetName(sheet);
    // Rows finished by earlier sheets. With 10 of them and 1 skipped, this sheet's row 2 becomes
    // output row 11.
    const uint32_t before = row_ - 1;
    book_.forEachCell(sheet, [&](const CellView& cell) {
        if (cell.row <= skipped) return;
        if (cell.kind == CellKind::Text) checkCellText(cell, sheetName, path_, TextLimit::Utf8);
        endRowsBefore(before + cell.row - skipped);
        startField(cell.col);
        appendValue(cell);
        if (out_.size() >= kFlushSize) flush(file, out_);
    });
    const uint32_t last = book_.lastRow(sheet);
    // Ends the last row too, along with trailing rows that had no cells; a sheet with nothing past
    // the skipped rows adds none.
    endRowsBefore(before + (last > skipped ? last - skipped : 0) + 1);
}

// Ends the rows before `row`, padding each to the sheet's width.
void CsvWriter::endRowsBefore(uint32_t row) {
    for (; row_ < row; ++row_, written_ = 0) {
        // With a width of 4 and 3 fields begun, one comma is added; a row without cells gets
        // three.
        for (; written_ < columns_; ++written_) {
            if (written_ > 0) out_ += ',';
        }
        out_ += "\r\n";
    }
}

// Writes the empty fields and separators that come before field `col` of the current row.
void CsvWriter::startField(uint32_t col) {
    // Column 3 on a fresh row gives two commas, leaving written_ at 3 with the value still to be
    // appended.
    for (; written_ < col; ++written_) {
        if (written_ > 0) out_ += ',';
    }
}

void CsvWriter::appendValue(const CellView& cell) {
    switch (cell.kind) {
        case CellKind::Empty:
            break;
        case CellKind::Number:
            if (const automation::DateFormat f = dateFormat(cell.style);
                f.form != automation::DateForm::None) [[unlikely]]
                out_ += automation::isoText(cell.number, f);
            else
                appendNumber(out_, cell.number);
            break;
        case CellKind::Text:
            appendText(out_, cell.text, guardFormulas_);
            break;
        case CellKind::Boolean:
            out_ += cell.boolean ? "TRUE" : "FALSE";
            break;
        case CellKind::Date:
            if (const automation::DateFormat f = dateFormat(cell.style);
                f.form != automation::DateForm::None)
                out_ += automation::isoText(cell.number, f);
            else
                out_ += automation::isoDateText(cell.number);
            break;
    }
}

// What the style's number format shows of a date, looked up once per style.
automation::DateFormat CsvWriter::dateFormat(uint32_t style) {
    if (style >= dateFormats_.size()) {
        const size_t known = dateFormats_.size();
        // Covers all the book's styles at once, so later lookups rarely grow the table; an index
        // past them still gets an entry.
        dateFormats_.resize(std::max<size_t>(style + 1, book_.styleCount()));
        for (size_t i = known; i < dateFormats_.size(); ++i) {
            const std::string& code =
                i < book_.styleCount() ? book_.style(uint32_t(i)).numberFormat : std::string();
            dateFormats_[i] = automation::dateFormatOf(code);
        }
    }
    return dateFormats_[style];
}

}  // namespace writers
