#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace writers {

// An XML part written into a plain buffer that goes to its sink in large chunks. The writers of
// the .xlsx parts append markup, numbers and escaped text here without per-cell allocations.
class XmlOut {
  public:
    using Sink = std::function<void(std::string_view)>;
    static constexpr size_t kDefaultCapacity = 1 << 20;

    explicit XmlOut(Sink sink, size_t capacity = kDefaultCapacity);
    XmlOut(const XmlOut&) = delete;
    XmlOut& operator=(const XmlOut&) = delete;

    // Room for n more bytes at the returned position; advance(count) keeps what was put there.
    // n must not exceed the capacity.
    char* reserve(size_t n) {
        if (capacity_ - size_ < n) flush();
        return buffer_.get() + size_;
    }
    void advance(size_t count) { size_ += count; }

    void raw(std::string_view bytes);
    void put(char c) { *reserve(1) = c, advance(1); }
    // A double in its shortest form that reads back as the same value.
    void number(double value);
    void integer(uint64_t value);
    // Text content of an element, in the file's form: XML escapes, characters XML cannot carry
    // and carriage returns as _xHHHH_, and a literal _xHHHH_ kept by escaping its underscore.
    void cellText(std::string_view text);
    // An attribute value (names checked before: no control characters).
    void attribute(std::string_view text);
    void flush();

  private:
    void rawSlow(std::string_view bytes);
    void escapedCellText(std::string_view text);

    Sink sink_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    size_t size_ = 0;
};

// Writes the shortest text that reads back as value (no terminator); returns its end. Negative
// zero keeps its sign for readers that take a text without point or exponent for an integer.
char* formatNumber(char* out, double value);
inline constexpr size_t kMaxNumberLength = 32;

// True when the text needs xml:space="preserve" to keep its leading or trailing blanks.
bool needsPreserve(std::string_view text);

// Encodes the text of a cell for the file (what cellText writes), for tests and small parts.
std::string escapeCellText(std::string_view text);
// Encodes an attribute value (what attribute writes), for small parts built as strings.
std::string escapeAttribute(std::string_view text);

}  // namespace writers
