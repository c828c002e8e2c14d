/*
 * Parses digit by digit into 64 bits, checking the range as it goes; every rejection passes
 * through one function that quotes the whole text.
 */
#include "forms/str_to_int.h"

namespace forms {

namespace {

[[noreturn]] void fail(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace

int32_t StrToInt(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) fail(text);
    // The negative side reaches one further: "-2147483648" converts, "2147483648" throws.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') fail(text);
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value far from 64-bit overflow, however long the text.
        if (value > limit) fail(text);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace forms
