/*
 * Copies text byte by byte, turning control bytes into visible escapes and passing other bytes,
 * multi-byte UTF-8 included, unchanged.
 */
#include "terminal_text.h"

#include <cstdio>

namespace cli {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    // Room for four characters, such as \x1B, and the terminating null.
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02X", byte);
    out += buf;
}

// U+0080 to U+009F, encoded as C2 80 to C2 9F.
bool isC1(std::string_view text, size_t i) {
    // The bound on i keeps a C2 at the very end from reading past the text.
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, byte);
        } else if (isC1(text, i)) {
            appendEscape(out, byte);
            // The ++i takes the second byte here, so the loop does not handle it again.
            appendEscape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace cli
