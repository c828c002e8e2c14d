#pragma once

#include <string>

#include "writers/workbook_source.h"

namespace spreadsheet {

// The text a cell shows: numbers with a decimal comma and up to 10 significant digits, dates as
// dd/mm/yyyy (with hh:mm when there is a time), booleans as VERDADERO / FALSO.
std::string formatCell(const writers::CellView& cell, const writers::CellStyle& style);

}  // namespace spreadsheet
