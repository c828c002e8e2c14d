#pragma once

#include <string>

#include "spreadsheet/workbook_source.h"

namespace spreadsheet {

// Writes the workbook to fileName, in the format its extension names (".xlsx" is appended when
// the name has none), through a temporary file renamed over the target. Returns the path
// written; throws an AutomationError naming the file and the reason on failure.
std::string saveWorkbookFile(const WorkbookSource& book, const std::string& fileName);

}  // namespace spreadsheet
