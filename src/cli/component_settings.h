#pragma once

#include <cstdint>

#include "export_options.h"

namespace exceldatos {
class TExceldatos;
}

namespace cli {

// Sets the component up for a run: its options, texts, start cell and fonts, and how it
// opens the spreadsheet. Without a title, the start row is passed one less, so that what
// follows the title's row begins on the start cell's own row.
void configureComponent(exceldatos::TExceldatos& ed, const ExportOptions& o);

// Whether a sheet goes on in a new one past its last row: by default, but for a .csv OUTPUT of
// LibreOffice Calc, which writes one sheet (the in-process spreadsheet writes the continued
// sheets into the one file).
bool continuesSheets(const ExportOptions& o);
// The last row a sheet of OUTPUT's format holds, the spreadsheet's own without OUTPUT or for
// a format without a limit of its own.
int sheetRows(const ExportOptions& o);
// The rows one sheet of records takes: the rows above the start, the head lines and the records.
int64_t rowsTaken(const ExportOptions& o, int64_t records);

}  // namespace cli
