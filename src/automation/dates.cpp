/*
 * Converts between calendar dates and serials, and turns serials into text. Both directions pass
 * through a day count from 1970-01-01, shifted by kEpochShift. The text functions split a serial
 * with splitSerial before they work out the date, so that a time rounded up to midnight already
 * counts as the next day. dateFormatOf reduces a format code to the few facts isoText needs.
 */
#include "automation/dates.h"

#include <cmath>
#include <cstdio>

namespace automation {

namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr int64_t kEpochShift = -25569;

// Civil calendar from days since 1970-01-01 and back, after H. Hinnant's public-domain
// algorithms.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end. For 2024-02-29 the year
    // becomes 2023 and the day of the year, counted from 0, is 365.
    y -= m <= 2;
    // Integer division cuts towards zero, so negative years are shifted first to round down: -1
    // belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

bool isValidDate(int year, int month, int day) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Does not check its arguments: 30 February 2023 gives the serial of 2 March. The shift is
// negative, so subtracting it adds 25569, the serial of 1970-01-01.
double dateSerial(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, month, day) - kEpochShift);
}

double dateTimeSerial(int year, int month, int day, int hour, int minute, double second) {
    // The time becomes a fraction of the day, so noon on 2024-01-01 is 45292.5.
    return dateSerial(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// Undoes daysFromCivil step by step. Day 0 gives z 693899, era 4, year 299 within it and day 304
// counted from March, which is 30 December 1899.
CivilDate civilFromDay(int64_t day) {
    const int64_t z = day + kEpochShift + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460, the leap day that ends the fourth
    // year, would otherwise already count as year 4 instead of 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

CivilDate civilFromSerial(double serial) {
    return civilFromDay(static_cast<int64_t>(std::floor(serial)));
}

DayTime splitSerial(double serial, int64_t unitsPerDay) {
    // Rounding down keeps the time positive for dates before the epoch: -0.25 is day -1 at 18:00.
    const double day = std::floor(serial);
    DayTime t{static_cast<int64_t>(day),
              std::llround((serial - day) * static_cast<double>(unitsPerDay))};
    // Rounding can fill the whole day: 0.999999 in seconds gives 86400, which becomes 0 on the
    // next day, not 24:00:00.
    if (t.time >= unitsPerDay) ++t.day, t.time = 0;
    return t;
}

std::string isoDateText(double serial) {
    const DayTime t = splitSerial(serial, kSecondsPerDay);
    const CivilDate c = civilFromDay(t.day);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    // Tested after rounding, so a fraction below half a second still gives the date alone.
    if (t.time != 0)
        n += std::snprintf(
            buf + n, sizeof buf - n, " %02lld:%02lld:%02lld", static_cast<long long>(t.time / 3600),
            static_cast<long long>(t.time / 60 % 60), static_cast<long long>(t.time % 60));
    return std::string(buf, n);
}

// Scans the code once, skipping literal text so that its letters are not taken for date parts.
// "dd/mm/yyyy hh:mm" gives DateTime, and "[h]:mm:ss.000" gives Elapsed with milliseconds.
DateFormat dateFormatOf(std::string_view code) {
    bool date = false, hours = false, elapsed = false, fraction = false, afterSeconds = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(code[i] | 0x20);
        if (code[i] == '"') {
            const size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (code[i] == '\\' || code[i] == '_' || code[i] == '*') {
            // The character after one of these signs is not a format letter, so it is skipped too.
            ++i;
        } else if (code[i] == '[') {
            const size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos) break;
            // Of the bracketed parts only one starting with h matters; the d in "[Red]" must not
            // count as a day.
            if (end > i + 1 && (code[i + 1] | 0x20) == 'h') elapsed = hours = true;
            i = end;
        } else if (c == 'd' || c == 'y' || (c == 'm' && !hours && !date)) {
            date = true;
        } else if (c == 'h') {
            hours = true;
        } else if (c == 's') {
            afterSeconds = true;
        } else if (code[i] == '.' && afterSeconds && i + 1 < code.size() && code[i + 1] == '0') {
            // Only a point after seconds means milliseconds, so the one in "0.00" does not.
            fraction = true;
        }
    }
    DateFormat f;
    f.milliseconds = fraction;
    // Elapsed hours beside a date part fall through to DateTime, as elapsed also sets hours.
    if (elapsed && !date)
        f.form = DateForm::Elapsed;
    else if (hours)
        f.form = date ? DateForm::DateTime : DateForm::Time;
    else if (date)
        f.form = DateForm::Date;
    return f;
}

const char* dateTimeFormat(DateForm form, bool milliseconds) {
    switch (form) {
        case DateForm::DateTime:
            return milliseconds ? kDateTimeMsFormat : kDateTimeFormat;
        case DateForm::Time:
            return milliseconds ? kTimeMsFormat : kTimeFormat;
        case DateForm::Elapsed:
            return milliseconds ? kElapsedMsFormat : kElapsedFormat;
        default:
            return kGeneralFormat;
    }
}

std::string isoText(double serial, DateFormat format) {
    // To the unit the format shows.
    const int64_t perSecond = format.milliseconds ? 1000 : 1;
    // Rounds to the smallest unit shown, so the parts printed below cannot carry over any more.
    const DayTime t = splitSerial(serial, kSecondsPerDay * perSecond);
    char buf[64];
    int n = 0;
    if (format.form == DateForm::Date || format.form == DateForm::DateTime) {
        const CivilDate c = civilFromDay(t.day);
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
        if (format.form == DateForm::Date) return std::string(buf, n);
        buf[n++] = ' ';
    }
    const int64_t ms = t.time % perSecond;
    const int64_t seconds = t.time / perSecond;
    int64_t hours = seconds / 3600;
    // Whole days count as hours here: 1.5 gives 36:00:00, while the Time form gives 12:00:00.
    if (format.form == DateForm::Elapsed) hours += t.day * 24;
    n += std::snprintf(buf + n, sizeof buf - n, "%02lld:%02lld:%02lld",
                       static_cast<long long>(hours), static_cast<long long>(seconds / 60 % 60),
                       static_cast<long long>(seconds % 60));
    if (format.milliseconds)
        n += std::snprintf(buf + n, sizeof buf - n, ".%03lld", static_cast<long long>(ms));
    return std::string(buf, n);
}

}  // namespace automation
