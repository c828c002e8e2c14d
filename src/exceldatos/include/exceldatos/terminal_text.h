#pragma once

#include <string>
#include <string_view>

namespace exceldatos {

// Text for the terminal: control characters (C0, DEL and C1) and bytes that are not UTF-8 are
// shown as \xHH escapes, one per byte, so that text read from a table can never move the
// cursor, change colours or retitle the window.
std::string terminalText(std::string_view text);

}  // namespace exceldatos
