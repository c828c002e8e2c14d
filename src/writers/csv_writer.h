#pragma once

#include <string>

#include "writers/workbook_source.h"

class QSaveFile;

namespace spreadsheet {

// Writes the active sheet as RFC 4180 text in UTF-8 (with a byte-order mark, CRLF line ends):
// the rectangle from A1 to the sheet's last used row and column, one record per row.
class CsvWriter {
  public:
    explicit CsvWriter(const WorkbookSource& book) : book_(book) {}
    void save(const std::string& path);

  private:
    void writeSheet(QSaveFile& file, const std::string& path);
    void endRowsBefore(uint32_t row);
    void startField(uint32_t col);
    void appendValue(const CellView& cell);

    const WorkbookSource& book_;
    std::string out_;
    uint32_t columns_ = 0;
    uint32_t row_ = 1;      // row being written
    uint32_t written_ = 0;  // fields written in that row
};

// A date serial as "yyyy-mm-dd", with " hh:mm:ss" when it has a time of day.
std::string formatDateSerial(double serial);

}  // namespace spreadsheet
