#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spreadsheet {

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// Number of UTF-16 code units the UTF-8 text takes (its length in a cell).
size_t utf16Length(std::string_view text);

// The most characters a cell holds.
inline constexpr size_t kMaxCellTextLength = 32767;

}  // namespace spreadsheet
