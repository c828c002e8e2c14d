#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/cell_address.h"
#include "writers/workbook_source.h"
#include "writers/write_error.h"

namespace writers {

// The formats saveWorkbookFile writes, by the extension that names each (lower case, without
// the dot), in the order messages list them: "xlsx", "xls", "ods", "csv". The one list of them:
// the command line asks it too.
const std::vector<std::string>& formats();

// The formats of formats() whose files hold several sheets, in the same order (a .csv file holds
// the active sheet only).
std::vector<std::string> severalSheetFormats();

// The sheet a file of the format holds, by its extension as formats() lists it; null for a
// format without a row limit of its own (.csv) or one not listed.
const surface::SheetSize* sheetSizeOf(const std::string& extension);

// Extensions as a message lists them: {"xlsx", "xls", "csv"} as ".xlsx, .xls or .csv".
std::string listExtensions(const std::vector<std::string>& extensions);

struct SaveOptions {
    // In .csv, text cells that a spreadsheet would run as formulas get a leading apostrophe.
    bool csvFormulaGuard = true;
    // In .csv, after the active sheet, the rows of these sheets (by name), each without its
    // first csvHeadRows rows: a sheet continued on others is one file with its head lines once.
    std::vector<std::string> csvContinuedSheets;
    uint32_t csvHeadRows = 0;
};

// Writes the workbook to fileName in the format its extension names, without regard to case:
// ".xlsx" (Office Open XML), ".ods" (OpenDocument), ".xls" (BIFF8 in a compound file) or
// ".csv" (the active sheet as RFC 4180 text in UTF-8, and the sheets it continues on). A name
// without extension gets ".xlsx". Returns the path written. The file is written beside the target
// under a temporary name and renamed over it when complete. Throws WriteError naming the file and
// the reason on any failure (unknown extension, sheet over the format's limits, a text that is not
// UTF-8 or holds a character the format cannot, folder missing or not writable, a read-only file,
// disk full); an existing file is then left untouched and no temporary file remains. What was
// written differently from the workbook (dates before 1900 in .xlsx and .xls are text) is added to
// warnings, one sentence per sheet.
std::string saveWorkbookFile(const WorkbookSource& book, const std::string& fileName,
                             const SaveOptions& options = {},
                             std::vector<std::string>* warnings = nullptr);

// Removes the temporary files of the saves under way in any thread and keeps every save from
// finishing or starting after it, for a process that is about to end (on SIGINT or SIGTERM).
// A workbook already renamed over its target stays.
void abandonSaves();

}  // namespace writers
