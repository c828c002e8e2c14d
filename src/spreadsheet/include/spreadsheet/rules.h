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

// The limits a worksheet enforces.
inline constexpr size_t kMaxTextLength = 32767;  // UTF-16 code units, as a spreadsheet counts

// Each check throws an AutomationError with a message naming the value; nothing is changed.
inline void checkText(std::string_view text);
void checkLongText(std::string_view text);

// A text of at most kMaxTextLength bytes has at most as many UTF-16 code units.
inline void checkText(std::string_view text) {
    if (text.size() > kMaxTextLength) checkLongText(text);
}

}  // namespace spreadsheet
