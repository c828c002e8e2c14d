#pragma once

#include <cstdint>
#include <string>

namespace automation {

// Date serials: days since 1899-12-30, the time as the fraction of a day. A serial is stored as
// it is given; only its text forms round, each to the precision it shows.
double dateSerial(int year, int month, int day);
double dateTimeSerial(int year, int month, int day, int hour, int minute, double second);
bool isValidDate(int year, int month, int day);

struct CivilDate {
    int year, month, day;
};
// The calendar date of a day number (days since 1899-12-30).
CivilDate civilFromDay(int64_t day);
// The calendar date the serial falls on; its time of day is dropped, not rounded.
CivilDate civilFromSerial(double serial);

// Units of a time of day.
inline constexpr int64_t kMinutesPerDay = 1440;
inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int64_t kMillisecondsPerDay = 86400000;

// A serial as a day number and a time of day in whole units (one of the above), rounded to the
// nearest unit. A time that rounds up to 24:00 is 00:00 of the next day.
struct DayTime {
    int64_t day;
    int64_t time;
};
DayTime splitSerial(double serial, int64_t unitsPerDay);

// "yyyy-mm-dd", followed by " hh:mm:ss" when the time, to the second, is not midnight.
std::string isoDateText(double serial);

}  // namespace automation
