#pragma once

#include <string>

#include "writers/workbook_source.h"

namespace spreadsheet {

// The code of the built-in short date format, as this spreadsheet shows it.
inline constexpr const char* kBuiltInDateFormat = "dd/mm/yyyy";

// The text a cell shows: numbers with a decimal comma and up to 10 significant digits, dates as
// dd/mm/yyyy (with hh:mm when there is a time), booleans as VERDADERO / FALSO. A number or date
// under a date-time format shows what the format does: date, date and time, time or elapsed
// hours, to the second or the millisecond.
std::string formatCell(const writers::CellView& cell, const writers::CellStyle& style);

}  // namespace spreadsheet
