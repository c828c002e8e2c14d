#pragma once

#include <string>
#include <string_view>

namespace cli {

// Text for the terminal: control characters (C0, DEL and C1) are shown as \xHH escapes (a C1
// character as the escapes of its two UTF-8 bytes), so that text read from a table can never
// move the cursor, change colours or retitle the window.
std::string terminalText(std::string_view text);

}  // namespace cli
