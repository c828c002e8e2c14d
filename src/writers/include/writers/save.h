#pragma once

#include <string>

#include "writers/workbook_source.h"
#include "writers/write_error.h"

namespace spreadsheet {

// Writes the workbook to fileName in the format its extension names, without regard to case:
// ".xlsx" (Office Open XML), ".xls" (BIFF8 in a compound file) or ".csv" (the active sheet as
// RFC 4180 text in UTF-8). A name without extension gets ".xlsx". Returns the path written.
// The file is written beside the target under a temporary name and renamed over it when
// complete. Throws WriteError naming the file and the reason on any failure
// (unknown extension, sheet over the format's limits, folder missing, no permission, disk full);
// an existing file is then left untouched and no temporary file remains.
std::string saveWorkbookFile(const WorkbookSource& book, const std::string& fileName);

}  // namespace spreadsheet
