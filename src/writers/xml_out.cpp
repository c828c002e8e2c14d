/*
 * Buffers XML on its way to a sink and escapes the text put into it. Output gathers in one fixed
 * buffer, of which size_ bytes are in use; when the next piece does not fit, the buffer is flushed
 * first, so bytes reach the sink in order. Cell text and attribute values are escaped by different
 * rules. The owner must call flush() at the end, since destroying an XmlOut drops what is left.
 * The string helpers run the same escaping through a small XmlOut.
 */
#include "xml_out.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace writers {

namespace {

// Bytes of a cell text that may need more than a copy: XML's special characters, control
// characters other than tab and line feed, the underscore of a possible _xHHHH_, and the lead
// byte of U+FFFE and U+FFFF.
constexpr std::array<bool, 256> makeSpecial() {
    std::array<bool, 256> special{};
    // Carriage return stays special because an XML parser turns a literal one into a line feed.
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t' && c != '\n';
    special['&'] = special['<'] = special['>'] = special['_'] = true;
    special[0xEF] = true;
    return special;
}
constexpr std::array<bool, 256> kSpecial = makeSpecial();

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when text holds "_xHHHH_" at position i.
bool escapeAt(std::string_view text, size_t i) {
    // Seven bytes must remain from i before the fixed positions are read.
    if (text.size() - i < 7 || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
        return false;
    return isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]);
}

// "_xHHHH_" for a character below U+10000.
void writeCharacterEscape(XmlOut& out, unsigned code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char* p = out.reserve(7);
    p[0] = '_';
    p[1] = 'x';
    // Takes the hex digits from the highest down: 0x0D gives 0, 0, 0, D, hence _x000D_.
    for (int i = 0; i < 4; ++i) p[2 + i] = kDigits[(code >> (12 - 4 * i)) & 0xF];
    p[6] = '_';
    out.advance(7);
}

}  // namespace

XmlOut::XmlOut(Sink sink, size_t capacity)
    : sink_(std::move(sink)), buffer_(new char[capacity]), capacity_(capacity) {}

void XmlOut::flush() {
    if (size_ == 0) return;
    const size_t size = size_;
    // Reset before the sink runs, so that if it throws, a later flush does not send the same bytes
    // again.
    size_ = 0;
    sink_(std::string_view(buffer_.get(), size));
}

void XmlOut::raw(std::string_view bytes) {
    if (capacity_ - size_ >= bytes.size()) {
        std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
        return;
    }
    rawSlow(bytes);
}

void XmlOut::rawSlow(std::string_view bytes) {
    flush();
    // A piece that would fill the whole buffer goes straight to the sink without a copy; the flush
    // above keeps it after the earlier bytes.
    if (bytes.size() >= capacity_) {
        sink_(bytes);
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

void XmlOut::number(double value) {
    char* p = reserve(kMaxNumberLength);
    advance(static_cast<size_t>(formatNumber(p, value) - p));
}

void XmlOut::integer(uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits.
    char* p = reserve(20);
    advance(static_cast<size_t>(std::to_chars(p, p + 20, value).ptr - p));
}

void XmlOut::cellText(std::string_view text) {
    // Unsigned, because a plain char can be negative for UTF-8 bytes and would index outside the
    // table.
    for (unsigned char c : text) {
        if (kSpecial[c]) return escapedCellText(text);
    }
    raw(text);
}

void XmlOut::escapedCellText(std::string_view text) {
    size_t plain = 0;  // start of the bytes not yet written
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kSpecial[c]) continue;
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8; masking off the last bit matches
        // both.
        const bool nonCharacter = c == 0xEF && text.size() - i >= 3 &&
                                  static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                                  (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
        // An underscore that starts no _xHHHH_, or an EF of some other character, stays in the
        // plain run.
        if (!entity && c >= 0x20 && !nonCharacter && !escapeAt(text, i)) continue;
        raw(text.substr(plain, i - plain));
        plain = i + 1;
        if (entity) {
            raw(entity);
        } else if (c == '_') {
            // A literal _x000D_ becomes _x005F_x000D_, which reads back as the text and not as a
            // carriage return.
            raw("_x005F_");
        } else if (nonCharacter) {
            // The last byte gives the low six bits: BE leaves 3E, and FFC0 | 3E is FFFE. The
            // loop's own step and i += 2 pass the three bytes.
            writeCharacterEscape(*this, 0xFFC0u | (static_cast<unsigned char>(text[i + 2]) & 0x3F));
            plain = i + 3;
            i += 2;
        } else {
            writeCharacterEscape(*this, c);
        }
    }
    raw(text.substr(plain));
}

// Also escapes the double quote, which would end the value; cellText leaves it alone.
void XmlOut::attribute(std::string_view text) {
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* entity = c == '&'   ? "&amp;"
                             : c == '<' ? "&lt;"
                             : c == '>' ? "&gt;"
                             : c == '"' ? "&quot;"
                                        : nullptr;
        if (!entity) continue;
        raw(text.substr(plain, i - plain));
        raw(entity);
        plain = i + 1;
    }
    raw(text.substr(plain));
}

char* formatNumber(char* out, double value) {
    // Both zeros compare equal to 0, so the sign bit tells them apart; to_chars would write "-0".
    if (value == 0 && std::signbit(value)) {
        std::memcpy(out, "-0.0", 4);
        return out + 4;
    }
    return std::to_chars(out, out + kMaxNumberLength, value).ptr;
}

bool needsPreserve(std::string_view text) {
    if (text.empty()) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return blank(text.front()) || blank(text.back());
}

std::string escapeCellText(std::string_view text) {
    std::string result;
    XmlOut out([&](std::string_view bytes) { result.append(bytes); }, 256);
    out.cellText(text);
    out.flush();
    return result;
}

std::string escapeAttribute(std::string_view text) {
    std::string result;
    XmlOut out([&](std::string_view bytes) { result.append(bytes); }, 256);
    out.attribute(text);
    out.flush();
    return result;
}

}  // namespace writers
