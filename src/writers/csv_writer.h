#pragma once

#include <string>

#include "writers/workbook_source.h"

namespace writers {

class TempFile;

// Writes the active sheet as RFC 4180 text in UTF-8 (with a byte-order mark, CRLF line ends):
// the rectangle from A1 to the sheet's last used row and column, one record per row. With
// guardFormulas, a text cell that begins with = + - @, a tab or a carriage return and is not a
// number as written gets a leading apostrophe, so that a spreadsheet opening the file shows it
// as text instead of running it as a formula.
class CsvWriter {
  public:
    CsvWriter(const WorkbookSource& book, bool guardFormulas)
        : book_(book), guardFormulas_(guardFormulas) {}
    void save(const std::string& path);

  private:
    void writeSheet(TempFile& file);
    void endRowsBefore(uint32_t row);
    void startField(uint32_t col);
    void appendValue(const CellView& cell);

    const WorkbookSource& book_;
    bool guardFormulas_;
    std::string path_;
    std::string out_;
    uint32_t columns_ = 0;
    uint32_t row_ = 1;      // row being written
    uint32_t written_ = 0;  // fields written in that row
};

}  // namespace writers
