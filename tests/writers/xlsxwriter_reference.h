#pragma once

#include <string>

#include "writers/workbook_source.h"

namespace writers::testing {

// Writes the workbook with libxlsxwriter in constant-memory mode, its styles mapped to formats
// as the .xlsx files were written before our own writer: the yardstick of the package structure
// tests. Returns false when libxlsxwriter reports an error.
bool writeWithLibxlsxwriter(const WorkbookSource& book, const std::string& path);

}  // namespace writers::testing
