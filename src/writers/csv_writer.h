#pragma once

#include <string>
#include <vector>

#include "automation/dates.h"

#include "writers/workbook_source.h"

namespace writers {

class TempFile;

// Writes the active sheet as RFC 4180 text in UTF-8 (with a byte-order mark, CRLF line ends):
// the rectangle from A1 to the sheet's last used row and column, one record per row. With
// guardFormulas, a text cell that begins with = + - @, a tab or a carriage return and is not a
// number as written gets a leading apostrophe, so that a spreadsheet opening the file shows it
// as text instead of running it as a formula. Numbers are written with a decimal point; a number
// or date under a date-time format is written as ISO 8601 text of what the format shows
// ("2006-11-25 18:57:05.588", "18:57:05"), and a date without one as "2006-11-25" (with its time
// when it has one): the same bytes on every machine.
class CsvWriter {
  public:
    CsvWriter(const WorkbookSource& book, bool guardFormulas)
        : book_(book), guardFormulas_(guardFormulas) {}
    // After the active sheet, the rows of the sheets named, each without its first headRows.
    CsvWriter& continuedOn(std::vector<std::string> sheets, uint32_t headRows) {
        continued_ = std::move(sheets);
        headRows_ = headRows;
        return *this;
    }
    void save(const std::string& path);

  private:
    void writeSheets(TempFile& file);
    void writeSheet(TempFile& file, int sheet, uint32_t skipped);
    std::vector<int> sheets() const;
    void endRowsBefore(uint32_t row);
    void startField(uint32_t col);
    void appendValue(const CellView& cell);
    automation::DateFormat dateFormat(uint32_t style);

    const WorkbookSource& book_;
    bool guardFormulas_;
    std::vector<std::string> continued_;
    uint32_t headRows_ = 0;
    std::string path_;
    std::string out_;
    uint32_t columns_ = 0;
    uint32_t row_ = 1;                                 // row being written
    uint32_t written_ = 0;                             // fields written in that row
    std::vector<automation::DateFormat> dateFormats_;  // by style
};

}  // namespace writers
