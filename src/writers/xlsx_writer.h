#pragma once

#include <string>
#include <vector>

#include "writers/workbook_source.h"
#include "xlsx_parts.h"
#include "xlsx_styles.h"

namespace writers {

class SheetXml;
class ZipWriter;

// Writes a workbook as Office Open XML: the package's parts into a zip archive, each sheet's
// cells streamed row by row as the source visits them.
class XlsxWriter {
  public:
    explicit XlsxWriter(const WorkbookSource& book) : book_(book), styles_(book) {}
    void save(const std::string& path);
    // Warnings of the last save: sheets whose early dates were written as text.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    void checkLimits() const;
    void checkSheetNames() const;
    void writeWorkbookParts(ZipWriter& zip, const std::vector<PackageSheet>& sheets);
    void writeStyles(ZipWriter& zip);
    void writeSheet(ZipWriter& zip, int sheet, const SheetLayout& layout);
    void writeCell(SheetXml& xml, const CellView& cell);
    void writeText(SheetXml& xml, const CellView& cell);
    void writeEarlyDate(SheetXml& xml, const CellView& cell);
    [[noreturn]] void failCell(const CellView& cell, const std::string& reason) const;

    const WorkbookSource& book_;
    XlsxStyles styles_;
    std::string path_;
    std::string sheetName_;
    bool earlyDates_ = false;  // the sheet being written has dates written as text
    std::vector<std::string> warnings_;
};

}  // namespace writers
