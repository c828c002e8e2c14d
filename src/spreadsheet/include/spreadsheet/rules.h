#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "surface/cell_address.h"
#include "surface/colors.h"
#include "surface/rules.h"

namespace spreadsheet {

// The rules of every provider (sheet names, name comparison, cell limits and their messages),
// as the in-process spreadsheet names them.
using surface::cellAddress;
using surface::cellOutside;
using surface::checkCell;
using surface::checkSheetName;
using surface::columnName;
using surface::fail;
using surface::isCell;
using surface::kMaxCols;
using surface::kMaxRows;
using surface::kMaxSheetNameLength;
using surface::parseArea;
using surface::sameName;

}  // namespace spreadsheet
