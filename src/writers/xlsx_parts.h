#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "writers/workbook_source.h"

namespace writers {

// The small parts of an .xlsx package, each as the whole text of its part.
struct PackageSheet {
    std::string name;
    SheetLayout layout;
};

std::string contentTypesXml(size_t sheets);
std::string packageRelsXml();
std::string appXml(const std::vector<PackageSheet>& sheets);
std::string coreXml(std::time_t created);
std::string workbookXml(const std::vector<PackageSheet>& sheets, int activeSheet);
std::string workbookRelsXml(size_t sheets);

// The workbook's defined names: the autofilter ranges of its sheets (empty without any).
std::string definedNamesXml(const std::vector<PackageSheet>& sheets);

// "$A$1:$C$9" for a range; a single cell has no colon.
std::string absoluteRange(const CellArea& range);
// "A1:C9", "A1" for a single cell.
std::string rangeRef(const CellArea& range);

}  // namespace writers
