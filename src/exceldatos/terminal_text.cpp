#include "exceldatos/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace exceldatos {

namespace {

void appendEscapes(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
        out += buf;
    }
}

// The length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when the bytes
// there are not one (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
size_t sequenceAt(std::string_view text, size_t i, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return code = lead, 1;
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
    code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool isControl(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t length = sequenceAt(text, i, code);
        const std::string_view bytes = text.substr(i, length == 0 ? 1 : length);
        if (length == 0 || isControl(code))
            appendEscapes(out, bytes);
        else
            out += bytes;
        i += bytes.size();
    }
    return out;
}

}  // namespace exceldatos
