/*
 * Converts a Variant to a number, date, boolean or text, and compares two of them. Each conversion
 * switches on the stored type and, where the type or text does not fit, leaves the switch and
 * reaches conversionError, which throws. Strings go through parseNumber or parseDate, which reject
 * text with unread characters left over.
 */
#include "automation/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include "automation/translation.h"

namespace automation {
namespace {

[[noreturn]] void conversionError(VarType from, const char* to) {
    throw AutomationError(
        ErrorCode::TypeMismatch,
        arg(EXCELDATOS_TR("automation", "Could not convert variant of type (%1) into type (%2)"),
            {typeName(from), to}));
}

[[noreturn]] void overflowError(VarType from, const char* to) {
    throw AutomationError(
        ErrorCode::Overflow,
        arg(EXCELDATOS_TR("automation",
                          "Overflow while converting variant of type (%1) into type (%2)"),
            {typeName(from), to}));
}

// Strips bytes up to 32, so tabs and line breaks go too. The cast to unsigned char matters where
// char is signed: bytes above 127 would otherwise count as negative and be stripped.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

bool parseNumber(std::string_view text, double& out) {
    std::string_view s = trimBlanks(text);
    // std::from_chars does not accept a leading plus, so one is removed here; the next check then
    // refuses a second one, as in "++5".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check rejects "12abc", where parsing stops early. isfinite is needed because
    // from_chars also reads "inf" and "nan". The output may already be written when this returns
    // false, so use it only on true.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool parseInt(std::string_view s, size_t digits, int& out) {
    // The width must match exactly: "7" is refused where two digits are expected.
    if (s.size() != digits) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Accepts "YYYY-MM-DD" or "DD/MM/YYYY", optionally followed by " HH:MM[:SS]".
bool parseDate(std::string_view text, double& out) {
    std::string_view s = trimBlanks(text);
    // Without a blank, find returns npos and substr takes the whole text, which leaves the time
    // part empty and the time at midnight.
    std::string_view datePart = s.substr(0, s.find(' '));
    std::string_view timePart =
        datePart.size() < s.size() ? trimBlanks(s.substr(datePart.size())) : "";
    int y = 0, m = 0, d = 0;
    // The length is tested before the separators are indexed, so short text never reads past its
    // end.
    if (datePart.size() == 10 && datePart[4] == '-' && datePart[7] == '-') {
        if (!parseInt(datePart.substr(0, 4), 4, y) || !parseInt(datePart.substr(5, 2), 2, m) ||
            !parseInt(datePart.substr(8, 2), 2, d))
            return false;
    } else if (datePart.size() == 10 && datePart[2] == '/' && datePart[5] == '/') {
        if (!parseInt(datePart.substr(0, 2), 2, d) || !parseInt(datePart.substr(3, 2), 2, m) ||
            !parseInt(datePart.substr(6, 4), 4, y))
            return false;
    } else {
        return false;
    }
    if (!isValidDate(y, m, d)) return false;
    int hh = 0, mm = 0, ss = 0;
    if (!timePart.empty()) {
        // The size tests come first, so positions 2 and 5 exist when read. "09:30" passes with
        // zero seconds and "09:30:15" passes too, but "9:30" fails.
        bool ok = (timePart.size() == 5 || (timePart.size() == 8 && timePart[5] == ':')) &&
                  timePart[2] == ':' && parseInt(timePart.substr(0, 2), 2, hh) &&
                  parseInt(timePart.substr(3, 2), 2, mm) &&
                  (timePart.size() == 5 || parseInt(timePart.substr(6, 2), 2, ss));
        if (!ok || hh > 23 || mm > 59 || ss > 59) return false;
    }
    out = dateTimeSerial(y, m, d, hh, mm, ss);
    return true;
}

std::string formatDouble(double v) {
    // The shortest text of a double needs at most 24 characters, so 32 leave room to spare.
    char buf[32];
    // Shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Dates and booleans count as numbers when operator== compares values; Empty does not.
bool isNumeric(VarType t) {
    return t == VarType::Integer || t == VarType::Double || t == VarType::Date ||
           t == VarType::Boolean;
}

}  // namespace

const char* typeName(VarType t) {
    switch (t) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Double:
            return "Double";
        case VarType::Date:
            return "Date";
        case VarType::Boolean:
            return "Boolean";
        case VarType::String:
            return "String";
        case VarType::Object:
            return "Dispatch";
    }
    // Reached only if the value matches none of the enumerators above.
    return "Unknown";
}

double Variant::toDouble() const {
    switch (type()) {
        case VarType::Empty:
            return 0.0;
        case VarType::Integer:
            return asInt();
        case VarType::Double:
            return asDouble();
        case VarType::Date:
            return asDate();
        case VarType::Boolean:
            // True is -1, the Automation convention, and toInt gives the same value.
            return asBool() ? -1.0 : 0.0;
        case VarType::String: {
            double d = 0;
            if (parseNumber(asString(), d)) return d;
            break;
        }
        // Null and Object end up here and are reported as a type mismatch.
        default:
            break;
    }
    conversionError(type(), "Double");
}

int32_t Variant::toInt() const {
    switch (type()) {
        case VarType::Empty:
            return 0;
        case VarType::Integer:
            return asInt();
        case VarType::Boolean:
            return asBool() ? -1 : 0;
        case VarType::Double:
        case VarType::Date:
        case VarType::String: {
            double d = 0;
            if (type() == VarType::String) {
                // conversionError does not return, so d holds a parsed number from here on.
                if (!parseNumber(asString(), d)) conversionError(type(), "Integer");
            } else {
                d = type() == VarType::Double ? asDouble() : asDate();
            }
            double r = std::nearbyint(d);  // the default rounding mode rounds half to even
            // Tested after rounding and before the cast, which is undefined for values out of
            // range: 2147483647.4 rounds down and fits, 2147483647.5 rounds up and overflows. The
            // condition is written negated so that NaN, which fails both comparisons, is reported
            // as an overflow as well.
            if (!(r >= std::numeric_limits<int32_t>::min() &&
                  r <= std::numeric_limits<int32_t>::max()))
                overflowError(type(), "Integer");
            return static_cast<int32_t>(r);
        }
        default:
            break;
    }
    conversionError(type(), "Integer");
}

double Variant::toDate() const {
    switch (type()) {
        case VarType::Empty:
            return 0.0;
        case VarType::Integer:
            return asInt();
        case VarType::Double:
            return asDouble();
        case VarType::Date:
            return asDate();
        case VarType::String: {
            double d = 0;
            if (parseDate(asString(), d)) return d;
            break;
        }
        default:
            break;
    }
    conversionError(type(), "Date");
}

bool Variant::toBool() const {
    switch (type()) {
        case VarType::Empty:
            return false;
        case VarType::Integer:
            return asInt() != 0;
        case VarType::Double:
            return asDouble() != 0.0;
        case VarType::Date:
            return asDate() != 0.0;
        case VarType::Boolean:
            return asBool();
        case VarType::String: {
            // The two words are tried before the number, in any case and with surrounding blanks:
            // " true " gives true, "0" gives false and "2" gives true. Other text, including an
            // empty string, is a type mismatch.
            std::string up = asciiUpper(trimBlanks(asString()));
            if (up == "TRUE") return true;
            if (up == "FALSE") return false;
            double d = 0;
            if (parseNumber(asString(), d)) return d != 0.0;
            break;
        }
        default:
            break;
    }
    conversionError(type(), "Boolean");
}

std::string Variant::toString() const {
    switch (type()) {
        case VarType::Empty:
        // Null becomes empty text here, whereas the other conversions reject it.
        case VarType::Null:
            return std::string();
        case VarType::Integer:
            return std::to_string(asInt());
        case VarType::Double:
            return formatDouble(asDouble());
        case VarType::Date:
            return isoDateText(asDate());
        case VarType::Boolean:
            return asBool() ? "True" : "False";
        case VarType::String:
            return asString();
        case VarType::Object:
            break;
    }
    conversionError(type(), "String");
}

void Variant::noObject() const {
    throw AutomationError(
        ErrorCode::NoObject,
        arg(EXCELDATOS_TR("automation", "The value holds no automation object (it is %1)"),
            {typeName(type())}));
}

bool operator==(const Variant& a, const Variant& b) {
    VarType ta = a.type(), tb = b.type();
    // Has to come first: Null equals nothing, not even another Null, and the ta == tb tests below
    // would say otherwise.
    if (ta == VarType::Null || tb == VarType::Null) return false;
    // A string equals only a string with the same bytes, so "5" differs from 5 and "a" from "A".
    // Nothing is parsed here.
    if (ta == VarType::String || tb == VarType::String)
        return ta == tb && a.asString() == b.asString();
    if (ta == VarType::Object || tb == VarType::Object) return ta == tb && a.o_ == b.o_;
    if (ta == VarType::Empty || tb == VarType::Empty) return ta == tb;
    if (isNumeric(ta) && isNumeric(tb)) {
        if (ta == VarType::Integer && tb == VarType::Integer) return a.asInt() == b.asInt();
        // Mixed numeric types meet as doubles, so a true Boolean equals the Integer -1 but not 1,
        // and a Date equals a Double with the same serial.
        return a.toDouble() == b.toDouble();
    }
    return false;
}

}  // namespace automation
