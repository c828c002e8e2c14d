/*
 * Turns a field's value into what its cell receives, either as text in the given locale or as a
 * typed variant. ValueText goes by the variant's own type and consults the field type for dates
 * alone. TypedValue goes by the field type and hands fields outside the typed list back to
 * ValueText. Date and time texts come from the locale's short formats, which are split into
 * pieces, altered and joined again before Qt formats with them.
 */
#include "exceldatos/text_value.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace exceldatos {

using automation::Variant;
using automation::VarType;

namespace {

// Serials beyond the years 1 to 9999, give or take, are not dates any field holds.
constexpr double kMaxSerial = 3000000.0;

// The digits come with a point whatever the locale, and the point is then swapped for the locale's
// separator, so 1234.5 becomes "1234,5" in Spanish.
std::string NumberText(double d, const QLocale& locale) {
    // Shortest digits that read back as the same number, in positional notation: at most 309
    // digits before the point and 324 after it.
    char buf[400];
    const auto fmt = std::isfinite(d) ? std::chars_format::fixed : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, fmt);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
    const size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, locale.decimalPoint().toStdString());
    return text;
}

// A date or time format split into runs of one pattern letter and literal pieces, so that
// pieces can be changed or added without touching quoted text.
struct Piece {
    QString text;
    bool pattern;
    QChar letter() const { return pattern ? text[0] : QChar(); }
};

// Cuts a format so that Join gives the same text back: "d 'de' M" becomes d, a blank, 'de', a
// blank and M. An unclosed quote runs to the end of the format.
std::vector<Piece> Split(const QString& format) {
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype j = i + 1;
        if (c == u'\'') {
            while (j < format.size()) {
                if (format[j++] != u'\'') continue;
                if (j < format.size() && format[j] == u'\'') {
                    ++j;
                    continue;
                }
                break;
            }
            pieces.push_back({format.mid(i, j - i), false});
        } else if (c.isLetter()) {
            while (j < format.size() && format[j] == c) ++j;
            // "AP" and "ap" are one pattern: AM/PM.
            if ((c == u'A' || c == u'a') && j < format.size() &&
                (format[j] == u'P' || format[j] == u'p'))
                ++j;
            pieces.push_back({format.mid(i, j - i), true});
        } else {
            pieces.push_back({QString(c), false});
        }
        i = j;
    }
    return pieces;
}

QString Join(const std::vector<Piece>& pieces) {
    QString out;
    for (const Piece& p : pieces) out += p.text;
    return out;
}

// Index of the first pattern run with one of the letters, or -1. Quoted text never matches, so an
// h inside quotes is not taken for the hour.
int Find(const std::vector<Piece>& pieces, const QString& letters) {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].pattern && letters.contains(pieces[i].letter())) return static_cast<int>(i);
    return -1;
}

// Widens the year run the locale has, so that d/M/yy becomes d/M/yyyy and the century is kept.
QString DateFormat(const QLocale& locale) {
    std::vector<Piece> pieces = Split(locale.dateFormat(QLocale::ShortFormat));
    for (Piece& p : pieces)
        if (p.letter() == u'y') p.text = QStringLiteral("yyyy");
    return Join(pieces);
}

// The locale's short time with seconds; milliseconds (without trailing zeros) after the locale's
// decimal separator when ms is not 0.
QString TimeFormat(const QLocale& locale, int ms) {
    std::vector<Piece> pieces = Split(locale.timeFormat(QLocale::ShortFormat));
    const int minutes = Find(pieces, QStringLiteral("m"));
    // The replacement already has seconds, so the branch below, which would index with minutes at
    // -1, is not entered.
    if (minutes < 0) pieces = Split(QStringLiteral("HH:mm:ss"));
    // Seconds go right after the minutes and reuse what stands between hours and minutes: h:mm AP
    // becomes h:mm:ss AP. A colon serves when nothing is found between them.
    if (Find(pieces, QStringLiteral("s")) < 0) {
        const int hours = Find(pieces, QStringLiteral("hH"));
        QString separator;
        for (int i = hours + 1; hours >= 0 && i < minutes; ++i) separator += pieces[i].text;
        if (separator.isEmpty()) separator = QStringLiteral(":");
        pieces.insert(pieces.begin() + minutes + 1,
                      {{separator, false}, {QStringLiteral("ss"), true}});
    }
    if (ms != 0) {
        // Padding comes first because 50 ms is the fraction 050, shortened to 05; unpadded it
        // would read as half a second. The loop ends because ms is not 0.
        QString digits = QString::number(ms).rightJustified(3, u'0');
        while (digits.endsWith(u'0')) digits.chop(1);
        const int seconds = Find(pieces, QStringLiteral("s"));
        pieces.insert(
            pieces.begin() + seconds + 1,
            {QStringLiteral("'") + locale.decimalPoint() + digits + QStringLiteral("'"), false});
    }
    return Join(pieces);
}

// The end of a day, 24:00:00, in the locale's time format: the hour written as 24 and no AM or
// PM after it.
QString EndOfDayText(const QLocale& locale) {
    // With h:mm:ss AP, the hour becomes the literal '24' and AP goes together with the blank
    // before it, which leaves '24':mm:ss and the text 24:00:00.
    std::vector<Piece> pieces = Split(TimeFormat(locale, 0));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QChar letter = pieces[i].letter();
        if (letter == u'h' || letter == u'H') pieces[i] = {QStringLiteral("'24'"), false};
        if (letter == u'a' || letter == u'A') {
            pieces.erase(pieces.begin() + static_cast<long>(i));
            if (i > 0 && !pieces[i - 1].pattern)
                pieces.erase(pieces.begin() + static_cast<long>(--i));
            // Steps back so that the loop's increment lands on the piece that moved up. At index 0
            // the unsigned value wraps and the increment brings it back to 0.
            --i;
        }
    }
    return locale.toString(QTime(0, 0), Join(pieces)).trimmed();
}

std::string DateText(const Variant& v, const QLocale& locale, data::TFieldType type) {
    const double serial = v.asDate();
    // Written as a negated less-than so that NaN, which compares false, also leaves here before
    // the calendar conversion.
    if (!(std::abs(serial) < kMaxSerial)) return v.toString();
    const auto t = automation::splitSerial(serial, automation::kMillisecondsPerDay);
    const int64_t day = t.day;
    const int msOfDay = static_cast<int>(t.time);
    const auto c = automation::civilFromDay(day);
    const QDate date(c.year, c.month, c.day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(msOfDay);
    const QString timeText = locale.toString(time, TimeFormat(locale, msOfDay % 1000));
    const QString dateText = locale.toString(date, DateFormat(locale));
    // Serial 1 is the end of the day and day 0 a plain time. Any other serial of a time field
    // falls through, so 1.5 shows its date and its time.
    if (type == data::ftTime) {
        if (day == 1 && msOfDay == 0) return EndOfDayText(locale).toStdString();
        if (day == 0) return timeText.toStdString();
    }
    if (type == data::ftDateTime) return (dateText + QStringLiteral(" ") + timeText).toStdString();
    // Here the serial alone chooses: 0.5 gives only the time, noon. Midnight is tested first, so
    // serial 0 is written as a date.
    if (msOfDay == 0) return dateText.toStdString();
    if (day == 0) return timeText.toStdString();
    return (dateText + QStringLiteral(" ") + timeText).toStdString();
}

}  // namespace

std::string ValueText(const Variant& value, const QLocale& locale, data::TFieldType type) {
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            return {};
        case VarType::String:
            return value.asString();
        case VarType::Integer:
            return std::to_string(value.asInt());
        case VarType::Double:
            return NumberText(value.asDouble(), locale);
        case VarType::Boolean:
            return value.asBool() ? "True" : "False";
        case VarType::Date:
            return DateText(value, locale, type);
        case VarType::Object:
            break;
    }
    return value.toString();
}

namespace {

// Whether a text is a plain decimal number ("-0012.500") with at most kMaxTypedDigits digits
// from its first to its last significant one.
bool FitsDouble(std::string_view text) {
    // In -0012.500 the leading zeros are skipped, 1, 2 and 5 count, and the last two zeros stay
    // pending: 3 digits. In 1.05 the zero counts once the 5 arrives. An exponent, a second point
    // or a text without digits gives false.
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int digits = 0, pending = 0;  // significant digits so far, and zeros not yet known to count
    bool any = false, point = false, started = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        any = true;
        if (c == '0') {
            if (started) ++pending;
            continue;
        }
        digits += pending + 1;
        pending = 0;
        started = true;
    }
    return any && digits <= kMaxTypedDigits;
}

}  // namespace

bool IsTypedField(data::TFieldType type) {
    switch (type) {
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
        case data::ftAutoInc:
        case data::ftFloat:
        case data::ftCurrency:
        case data::ftLargeint:
        case data::ftBCD:
        case data::ftBoolean:
        case data::ftDate:
        case data::ftTime:
        case data::ftDateTime:
            return true;
        default:
            return false;
    }
}

bool IsBinaryField(data::TFieldType type) {
    return type == data::ftBytes || type == data::ftVarBytes || type == data::ftBlob ||
           type == data::ftGraphic;
}

TypedCell TypedValue(Variant&& value, data::TFieldType type, const QLocale& locale) {
    if (!IsTypedField(type)) {
        if (value.isString()) return {std::move(value)};
        return {Variant(ValueText(value, locale, type))};
    }
    // Tested before the conversions, so none of them meets an empty value. The untyped branch
    // above gives an empty text instead of an empty variant.
    if (value.isNull() || value.type() == VarType::Empty) return {Variant()};
    switch (type) {
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
        case data::ftAutoInc:
            return {Variant(value.toInt())};
        case data::ftLargeint:
        case data::ftBCD:
            // Exact digits that a double would change stay text.
            if (value.isString() && !FitsDouble(value.asString())) return {std::move(value), true};
            return {Variant(value.toDouble())};
        case data::ftBoolean:
            return {Variant(value.toBool())};
        case data::ftDate:
        case data::ftDateTime:
            return {Variant::date(value.toDate())};
        case data::ftTime:
            // Built without Variant::date, unlike the dates above, so 06:00 goes out as the day
            // fraction 0.25 and not marked as a date.
            return {Variant(value.toDate())};
        default:  // ftFloat, ftCurrency
            return {Variant(value.toDouble())};
    }
}

}  // namespace exceldatos
