#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace writers {

// UTF-8 to UTF-16; malformed sequences become U+FFFD (writers check their text first).
std::u16string utf8ToUtf16(std::string_view text);

// What a text holds that a file may not: bytes that are not UTF-8, characters below U+0020, and
// U+FFFE and U+FFFF, which XML does not allow.
struct TextContent {
    bool valid = true;
    bool control = false;
    bool nonCharacter = false;
};
TextContent examine(std::string_view text);

// The text as a message shows it: characters below U+0020 and bytes that are not UTF-8 as \xNN.
std::string printable(std::string_view text);

// Number of UTF-16 code units the UTF-8 text takes (its length in a cell).
size_t utf16Length(std::string_view text);

// The most characters (UTF-16 units) a cell of an .xlsx or .xls file holds.
inline constexpr size_t kMaxCellTextLength = 32767;

// A count as messages write it, in groups of three digits: 40000 as "40,000".
std::string groupedCount(size_t n);

}  // namespace writers
