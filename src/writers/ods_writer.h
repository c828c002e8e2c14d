#pragma once

#include <string>
#include <vector>

#include "ods_parts.h"
#include "writers/workbook_source.h"

namespace writers {

class OdsStyles;
class OdsTable;
class ZipWriter;

// Writes a workbook as an OpenDocument spreadsheet: the package's parts into a zip archive, each
// sheet's cells streamed row by row into content.xml as the source visits them.
class OdsWriter {
  public:
    explicit OdsWriter(const WorkbookSource& book) : book_(book) {}
    void save(const std::string& path);
    // The file holds every date as a date: a save has no warnings.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    void checkLimits() const;
    void checkNames() const;
    void writeContent(ZipWriter& zip, const OdsStyles& styles, const std::vector<OdsSheet>& sheets);
    void writeCell(OdsTable& table, const CellView& cell);
    void checkText(const CellView& cell) const;
    [[noreturn]] void failCell(const CellView& cell, const std::string& reason) const;

    const WorkbookSource& book_;
    std::string path_;
    std::string sheetName_;
    std::vector<std::string> warnings_;
};

}  // namespace writers
