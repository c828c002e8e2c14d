#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record_stream.h"
#include "shared_strings.h"
#include "writers/workbook_source.h"
#include "xls_styles.h"

namespace writers {

// Writes a workbook as BIFF8 records in the "Workbook" stream of a compound file (the
// container comes from libgsf). The records are produced twice: a first pass collects the
// shared strings and cell formats and measures every substream, so that the second pass can
// write the sheet positions into the workbook globals before the sheets themselves.
class XlsWriter {
  public:
    explicit XlsWriter(const WorkbookSource& book);
    void save(const std::string& path);
    // Warnings of the last save: sheets whose early dates were written as text.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    struct SheetInfo {
        std::u16string name;
        uint32_t firstRow = UINT32_MAX, lastRow = 0, firstCol = UINT32_MAX, lastCol = 0;
        bool empty = true;
        uint64_t size = 0;
        uint64_t position = 0;
        bool earlyDates = false;  // dates the file cannot hold, written as text
        SheetLayout layout;       // within the rows and columns of the file
        // The columns of the cells in each row of layout.rows: first, last + 1 (0, 0: none).
        std::vector<std::pair<uint16_t, uint16_t>> rowCells;
    };

    void checkLimits() const;
    void measure();
    void writeStream(biff::RecordStream& out);
    void writeGlobals(biff::RecordStream& out);
    void writeFilterNames(biff::RecordStream& out);
    void writeSheet(biff::RecordStream& out, int sheet);
    void writeColumns(biff::RecordStream& out, const SheetLayout& layout);
    void writeRows(biff::RecordStream& out, uint32_t endRow);
    void noteRowCell(uint32_t row, uint16_t col);
    static void writePanes(biff::RecordStream& out, const SheetLayout& layout);
    void writeCell(biff::RecordStream& out, const CellView& cell);
    static void writeNumber(biff::RecordStream& out, uint16_t row, uint16_t col, uint16_t xf,
                            double value);
    void writeEarlyDate(biff::RecordStream& out, uint16_t row, uint16_t col, const CellView& cell);
    uint32_t stringIndex(const CellView& cell, std::string_view text);
    [[noreturn]] void fail(const std::string& reason) const;

    const WorkbookSource& book_;
    std::string path_;
    biff::SharedStrings strings_;
    biff::XlsStyles styles_;
    std::vector<SheetInfo> sheets_;
    bool measuring_ = false;
    int sheet_ = 0;           // sheet being written
    size_t nextRow_ = 0;      // the first entry of the sheet's layout.rows not written yet
    size_t nextRowCell_ = 0;  // the entry of layout.rows the cells have reached
    std::string sheetName_;
    std::vector<std::string> warnings_;
};

}  // namespace writers
