/*
 * Decodes UTF-8 one code point at a time and builds the text checks, the escaped form for messages
 * and the UTF-16 conversion on that one decoder. decodeUtf8() moves forward at least one byte per
 * call, so the loops end on malformed input too and agree on where a bad sequence stops.
 */
#include "writers/text_encoding.h"

#include <cstdint>

namespace writers {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at text[pos] and advances pos; malformed input yields U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed and starts the next code point. In C3 41
        // the C3 is malformed and the 41 still reads as 'A'.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        // Control characters count as not ASCII here, so that examine() goes on to its full loop
        // and finds them.
        if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) >= 0x80) return false;
    }
    return true;
}

void appendEscaped(std::string& out, uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

TextContent examine(std::string_view text) {
    TextContent content;
    if (isAscii(text)) return content;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = decodeUtf8(text, pos);
        // U+FFFD may really stand in the text. Its own bytes, EF BF BD, tell it from a decoding
        // failure.
        if (cp == kReplacement && text.substr(start, pos - start) != "\xEF\xBF\xBD") {
            content.valid = false;
        }
        if (cp < 0x20) content.control = true;
        if (cp == 0xFFFE || cp == 0xFFFF) content.nonCharacter = true;
    }
    return content;
}

std::string printable(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = decodeUtf8(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        if (cp < 0x20) {
            appendEscaped(out, static_cast<uint8_t>(cp));
        } else if (cp == kReplacement && bytes != "\xEF\xBF\xBD") {
            for (char c : bytes) appendEscaped(out, static_cast<uint8_t>(c));
        } else {
            out += bytes;
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = decodeUtf8(text, pos);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower
            // ten, 0x200, give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

size_t utf16Length(std::string_view text) {
    size_t length = 0;
    for (size_t pos = 0; pos < text.size();) length += decodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
    return length;
}

std::string groupedCount(size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace writers
