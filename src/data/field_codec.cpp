/*
 * Converts the bytes of one field to a Variant and back, choosing a helper by the letter in f.type
 * and, for numbers, also by f.def.DataType. Decoding answers bytes it can't use with Null and
 * note.bad, while encoding ends in refuse, which throws a DatabaseError naming the field. The text
 * encoders check a value's width first and pad it afterwards. Nothing is kept between calls. For
 * memo fields only the block number is read here; their text is not.
 */
#include "field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "automation/translation.h"

namespace data {

using automation::Variant;

namespace {

// Strips blanks and NUL bytes at both ends; tabs and other characters stay. The result points into
// the caller's bytes, so it must not outlive them.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return s.substr(b, e - b);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class T>
T load(std::string_view b) {
    // Copied with memcpy because a field can start at any address in a record. The caller must
    // pass at least sizeof(T) bytes, which are taken in the machine's own byte order.
    T v;
    std::memcpy(&v, b.data(), sizeof v);
    return v;
}

// A whole number's sign and digits without leading zeros ("-0012" gives "-12"); "12." and
// "12.0" are whole numbers written with a point. Empty when s is no whole number.
std::string wholeDigits(std::string_view s) {
    bool neg = !s.empty() && s[0] == '-';
    if (neg || (!s.empty() && s[0] == '+')) s.remove_prefix(1);
    size_t point = s.find('.');
    if (point != std::string_view::npos) {
        // Only zeros may follow the point: "12.5" ends here as no whole number.
        if (s.substr(point + 1).find_first_not_of('0') != std::string_view::npos) return {};
        s = s.substr(0, point);
    }
    // A lone sign, or a point with nothing before it (".0"), leaves no digits.
    if (s.empty()) return {};
    for (char c : s)
        if (!isDigit(c)) return {};
    while (s.size() > 1 && s[0] == '0') s.remove_prefix(1);
    // Zero loses its minus, so "-000" gives "0".
    return (neg && s != "0" ? "-" : "") + std::string(s);
}

// The digits of a number's mantissa from the first to the last that is not zero.
int significantDigits(std::string_view s) {
    // The exponent doesn't count. "0.00120e5" is cut to "0.00120", and the digits from the 1 to
    // the 2 make 2.
    s = s.substr(0, s.find_first_of("eE"));
    size_t first = s.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    size_t last = s.find_last_of("123456789");
    int n = 0;
    // The point between the digits is skipped, while inner zeros count: "10.05" has 4.
    for (size_t i = first; i <= last; ++i) n += isDigit(s[i]) ? 1 : 0;
    return n;
}

constexpr int kDoubleDigits = 15;  // the significant digits a double always holds exactly

// The declared type decides the form of the result: exact text for ftLargeint, int32_t for
// ftInteger, a double for the rest. A blank field is Null without note.bad.
Variant decodeNumber(const DbfField& f, std::string_view bytes, DecodeNote& note) {
    std::string_view s = trim(bytes);
    if (s.empty()) return Variant::null();
    if (f.def.DataType == ftLargeint) {
        std::string digits = wholeDigits(s);
        if (digits.empty()) return (note.bad = true, Variant::null());
        return Variant(std::move(digits));
    }
    if (f.def.DataType == ftInteger) {
        size_t i = 0;
        bool neg = s[0] == '-';
        if (neg || s[0] == '+') i = 1;
        // A sign with nothing after it is no number.
        if (i == s.size()) return (note.bad = true, Variant::null());
        // "-12.0" sets neg, collects 12, stops at the point because only zeros follow, and gives
        // -12.
        int64_t n = 0;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i])) {
                // "12." and "12.0" are integers written with a point
                bool zeros = s[i] == '.';
                for (size_t j = i + 1; zeros && j < s.size(); ++j) zeros = s[j] == '0';
                if (!zeros) return (note.bad = true, Variant::null());
                break;
            }
            n = n * 10 + (s[i] - '0');
        }
        return Variant(static_cast<int32_t>(neg ? -n : n));
    }
    // from_chars would also accept words such as "inf" and "nan", so other letters are turned away
    // first.
    for (char c : s)
        if (!isDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return (note.bad = true, Variant::null());
    // from_chars takes a leading minus but no plus.
    if (s[0] == '+') s.remove_prefix(1);
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole text must be used up: for "1-2" the parse stops after the 1, which makes the field
    // bad.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d))
        return (note.bad = true, Variant::null());
    // The value is still returned, only marked: "1234567890123456" has 16 significant digits and
    // sets the note.
    note.rounded = significantDigits(s) > kDoubleDigits;
    return Variant(d);
}

Variant decodeDate(std::string_view b, bool& bad) {
    std::string_view s = trim(b);
    // Eight zeros count as an empty date, not as a bad one.
    if (s.empty() || s == "00000000") return Variant::null();
    if (s.size() != 8) return (bad = true, Variant::null());
    for (char c : s)
        if (!isDigit(c)) return (bad = true, Variant::null());
    auto num = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    // "20240229" splits into 2024, 2 and 29. The digits were checked above, so num needs no checks
    // of its own.
    int y = num(0, 4), m = num(4, 2), d = num(6, 2);
    if (!automation::isValidDate(y, m, d)) return (bad = true, Variant::null());
    return Variant::date(automation::dateSerial(y, m, d));
}

// Also used by encodeLogical, so a letter added here is accepted when writing too.
Variant decodeLogical(char c, bool& bad) {
    switch (c) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return Variant(true);
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return Variant(false);
        case '?':
        case ' ':
        case '\0':
            return Variant::null();
        default:
            return (bad = true, Variant::null());
    }
}

constexpr double kJulianOfSerialZero = 2415019.0;  // 1899-12-30

// The field is two 32-bit integers, a day number and the milliseconds since midnight, so b must
// hold 8 bytes. Day 2415020 with 43200000 ms gives serial 1.5, noon on 1899-12-31. Day 0 marks an
// empty field, whatever the time says.
Variant decodeDateTime(std::string_view b) {
    int32_t day = load<int32_t>(b.substr(0, 4));
    int32_t ms = load<int32_t>(b.substr(4, 4));
    if (day == 0) return Variant::null();
    return Variant::date(day - kJulianOfSerialZero +
                         ms / static_cast<double>(automation::kMillisecondsPerDay));
}

// The problem completes the sentence after the field's name, so it starts in lower case and has no
// full stop. Being noreturn, it can end a path of a function that returns a value.
[[noreturn]] void refuse(const DbfField& f, const std::string& problem) {
    throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "The value for field %1 %2."),
                                        {f.def.Name, problem}));
}

// Callers must have checked that s is no longer than width; otherwise the unsigned subtraction
// wraps round to a huge count.
std::string padLeft(const std::string& s, int width) {
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

// Turns a failed conversion into the field's own error, quoting the value only when it is a text.
double numberOf(const DbfField& f, const Variant& v) {
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        refuse(f, "is not a number (\"" + (v.isString() ? v.asString() : std::string("?")) + "\")");
    }
}

// A text of digits goes in as it is, so that no digit is lost to a double.
std::string encodeWhole(const DbfField& f, const Variant& v) {
    // Leading zeros go before the width is checked, so "00123" fits a field of 3. A minus sign
    // takes one place.
    std::string digits = wholeDigits(trim(v.asString()));
    if (digits.empty()) refuse(f, "is not a whole number (\"" + v.asString() + "\")");
    if (static_cast<int>(digits.size()) > f.length)
        refuse(f, digits + " doesn't fit its width of " + std::to_string(f.length));
    return padLeft(digits, f.length);
}

std::string encodeNumber(const DbfField& f, const Variant& v) {
    // Only a text takes the exact path; a numeric value for the same field goes through a double.
    if (f.def.DataType == ftLargeint && v.isString()) return encodeWhole(f, v);
    double d = numberOf(f, v);
    if (!std::isfinite(d)) refuse(f, EXCELDATOS_TR("data", "is not a finite number"));
    char buf[400];
    int n = std::snprintf(buf, sizeof buf, "%.*f", f.decimals, d);
    std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
    // A small negative can round to zero: -0.001 with 2 decimals prints "-0.00" and is stored as
    // "0.00".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    // The width is checked after rounding, which can add a digit: 99.96 with 1 decimal becomes
    // "100.0" and needs 5 places.
    if (static_cast<int>(s.size()) > f.length)
        refuse(f, s + " doesn't fit its width of " + std::to_string(f.length) + " with " +
                      std::to_string(f.decimals) + " decimals");
    return padLeft(s, f.length);
}

// A date from a date value, a number of days, or a text "YYYYMMDD" or "YYYY-MM-DD".
std::string encodeDate(const DbfField& f, const Variant& v) {
    int y = 0, m = 0, d = 0;
    if (v.isString()) {
        std::string s = v.asString();
        // "2024-02-29" becomes "20240229", so both forms share the check below.
        if (s.size() == 10 && s[4] == '-' && s[7] == '-')
            s = s.substr(0, 4) + s.substr(5, 2) + s.substr(8, 2);
        // With eight digits made certain, the stoi calls can't throw.
        bool digits = s.size() == 8;
        for (char c : s) digits = digits && isDigit(c);
        if (!digits) refuse(f, "\"" + v.asString() + "\" is not a date");
        y = std::stoi(s.substr(0, 4));
        m = std::stoi(s.substr(4, 2));
        d = std::stoi(s.substr(6, 2));
    } else {
        double serial = 0;
        try {
            serial = v.toDate();
        } catch (const std::exception&) {
            refuse(f, EXCELDATOS_TR("data", "is not a date"));
        }
        // NaN would pass the comparison alone, hence the isfinite test. The limit keeps absurd day
        // counts away from the calendar conversion.
        if (!std::isfinite(serial) || std::fabs(serial) > 4.0e6)
            refuse(f, EXCELDATOS_TR("data", "is out of the date range"));
        auto c = automation::civilFromSerial(serial);
        y = c.year, m = c.month, d = c.day;
    }
    // Texts and serials both pass here, so "20230230" is refused although it is eight digits.
    if (!automation::isValidDate(y, m, d)) refuse(f, EXCELDATOS_TR("data", "is not a valid date"));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

std::string encodeLogical(const DbfField& f, const Variant& v) {
    // A single character is read as the field itself would be: "y" is stored as "T", "N" as "F".
    // One that decodeLogical doesn't know goes on to toBool.
    if (v.isString() && v.asString().size() == 1) {
        char c = v.asString()[0];
        bool bad = false;
        Variant b = decodeLogical(c, bad);
        if (!bad) return b.isNull() ? "?" : b.asBool() ? "T" : "F";
    }
    try {
        return v.toBool() ? "T" : "F";
    } catch (const std::exception&) {
        refuse(f, EXCELDATOS_TR("data", "is not a logical value"));
    }
}

std::string encodeText(const DbfField& f, const Variant& v, const CodePage& cp) {
    std::string utf8;
    try {
        utf8 = v.toString();
    } catch (const std::exception&) {
        refuse(f, EXCELDATOS_TR("data", "can't be turned into text"));
    }
    std::string bytes;
    if (!cp.encode(utf8, bytes))
        refuse(f, "\"" + utf8 + "\" holds characters that code page " + cp.name() +
                      " of the table can't store");
    // The width is compared with the encoded bytes, not the UTF-8 text: a letter of two UTF-8
    // bytes may take one in the table's code page.
    if (static_cast<int>(bytes.size()) > f.length)
        refuse(f, "\"" + utf8 + "\" is " + std::to_string(bytes.size()) +
                      " characters long; the field holds " + std::to_string(f.length));
    bytes.append(static_cast<size_t>(f.length) - bytes.size(), ' ');
    return bytes;
}

// The counterpart of load. T sets the number of bytes written, so callers cast or name the type to
// match the field's width.
template <class T>
std::string store(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

}  // namespace

// The binary types read a fixed number of bytes without a check: b must hold 4 for 'I', 8 for 'B',
// 'Y' and 'T', and at least one for 'L'.
Variant FieldCodec::decode(const DbfField& f, std::string_view b, const CodePage& cp,
                           DecodeNote& note) {
    bool& bad = note.bad;
    switch (f.type) {
        case 'C': {
            // Trailing blanks go eight at a time first: text fields are mostly padding.
            size_t e = b.size();
            // Eight blanks as one integer, the same in either byte order. For "Madrid" in 20
            // bytes, e drops from 20 to 12 in one step, then byte by byte to 6.
            constexpr uint64_t kBlanks = 0x2020202020202020ULL;
            while (e >= 8 && load<uint64_t>(b.substr(e - 8, 8)) == kBlanks) e -= 8;
            while (e > 0 && (b[e - 1] == ' ' || b[e - 1] == '\0')) --e;
            // Only the end is stripped; leading blanks belong to the text.
            if (e == 0) return Variant::null();
            std::string s;
            s.reserve(e + 8);
            cp.decode(b.substr(0, e), s);
            return Variant(std::move(s));
        }
        case 'N':
        case 'F':
            return decodeNumber(f, b, note);
        case 'D':
            return decodeDate(b, bad);
        case 'L':
            return decodeLogical(b[0], bad);
        case 'I':
            return Variant(load<int32_t>(b));
        case 'B': {
            double d = load<double>(b);
            if (!std::isfinite(d)) return (bad = true, Variant::null());
            return Variant(d);
        }
        case 'Y':
            // The integer counts ten-thousandths: 123456 is 12.3456.
            return Variant(static_cast<double>(load<int64_t>(b)) / 10000.0);
        case 'T':
            return decodeDateTime(b);
        default:
            return Variant::null();
    }
}

std::string FieldCodec::encode(const DbfField& f, const Variant& v, const CodePage& cp) {
    // Null, Empty and texts of nothing but blanks are all written as the type's blank form. For
    // 'I', 'B' and 'Y' that is zero, which decode reads back as 0, not as Null.
    bool blank = v.isNull() || v.isEmpty() || (v.isString() && trim(v.asString()).empty());
    if (f.type == 'C')
        return blank ? std::string(static_cast<size_t>(f.length), ' ') : encodeText(f, v, cp);
    switch (f.type) {
        case 'N':
        case 'F':
            return blank ? std::string(static_cast<size_t>(f.length), ' ') : encodeNumber(f, v);
        case 'D':
            return blank ? std::string(8, ' ') : encodeDate(f, v);
        case 'L':
            return blank ? std::string("?") : encodeLogical(f, v);
        case 'I': {
            if (blank) return store<int32_t>(0);
            double d = numberOf(f, v);
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::floor(d))
                refuse(f, EXCELDATOS_TR(
                              "data", "is not a whole number between -2147483648 and 2147483647"));
            return store(static_cast<int32_t>(d));
        }
        case 'B':
            return store<double>(blank ? 0.0 : numberOf(f, v));
        case 'Y': {
            double d = blank ? 0.0 : numberOf(f, v) * 10000.0;
            // The limit lies just below the largest int64_t, so llround can't overflow; NaN is
            // caught by the negation.
            if (!(std::fabs(d) < 9.2e18))
                refuse(f, EXCELDATOS_TR("data", "is out of the currency range"));
            return store<int64_t>(std::llround(d));
        }
        case 'T': {
            // Day 0, which decodeDateTime reads as Null.
            if (blank) return std::string(8, '\0');
            double serial = 0;
            try {
                serial = v.toDate();
            } catch (const std::exception&) {
                refuse(f, EXCELDATOS_TR("data", "is not a date and time"));
            }
            if (!std::isfinite(serial) || std::fabs(serial) > 4.0e6)
                refuse(f, EXCELDATOS_TR("data", "is out of the date range"));
            // Undoes decodeDateTime: serial 1.5 is stored as day 2415020 and 43200000 ms.
            const auto t = automation::splitSerial(serial, automation::kMillisecondsPerDay);
            return store(static_cast<int32_t>(t.day + kJulianOfSerialZero)) +
                   store(static_cast<int32_t>(t.time));
        }
        // Reached for blank values too: an unknown type is refused whatever the value.
        default:
            refuse(f, EXCELDATOS_TR("data", "can't be written to a field of this type"));
    }
}

int64_t FieldCodec::memoBlock(const DbfField& f, std::string_view b) {
    // Read as unsigned, so block numbers from 2^31 up stay positive in the result.
    if (f.binaryMemo) return load<uint32_t>(b);
    std::string_view s = trim(b);
    if (s.empty()) return 0;
    int64_t n = 0;
    for (char c : s) {
        // Signs are refused as well, so -1 can't be mistaken for a number in the field.
        if (!isDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace data
