#pragma once

#include <string>
#include <vector>

#include "writers/workbook_source.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace spreadsheet {

// Writes a workbook as Office Open XML through libxlsxwriter in constant-memory mode (cells
// are streamed row by row, as the source visits them).
class XlsxWriter {
  public:
    explicit XlsxWriter(const WorkbookSource& book) : book_(book) {}
    void save(const std::string& path);
    // Warnings of the last save: sheets whose early dates were written as text.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    void writeWorkbook(lxw_workbook* workbook);
    void setDefaultFont(lxw_workbook* workbook);
    void writeSheet(lxw_workbook* workbook, int sheet);
    void checkRowFile(lxw_worksheet* worksheet);
    void writeCell(lxw_worksheet* worksheet, const CellView& cell);
    void writeEarlyDate(lxw_worksheet* worksheet, const CellView& cell);
    [[noreturn]] void failCell(const CellView& cell, const std::string& reason);
    lxw_format* format(uint32_t style, bool date);
    lxw_format* createFormat(const CellStyle& style, bool date);

    const WorkbookSource& book_;
    lxw_workbook* workbook_ = nullptr;
    std::string path_;
    std::string sheetName_;
    std::vector<lxw_format*> formats_;  // by style index * 2 + date; created on first use
    std::string text_;                  // the text being written, NUL-terminated
    bool earlyDates_ = false;           // the sheet being written has dates written as text
    std::vector<std::string> warnings_;
};

}  // namespace spreadsheet
