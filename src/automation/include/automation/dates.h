#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The number formats a typed export gives its date-time columns, and how every reader of a
// workbook (the viewer, the .csv writer, the Calc provider) tells them apart. A date column keeps
// the spreadsheet's built-in short date and needs no format of its own.
inline constexpr const char* kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";
inline constexpr const char* kDateTimeMsFormat = "dd/mm/yyyy hh:mm:ss.000";
inline constexpr const char* kTimeFormat = "hh:mm:ss";
inline constexpr const char* kTimeMsFormat = "hh:mm:ss.000";
// Hours past 24 are counted on, so that the end of a day (a serial of 1) shows as 24:00:00.
inline constexpr const char* kElapsedFormat = "[hh]:mm:ss";
inline constexpr const char* kElapsedMsFormat = "[hh]:mm:ss.000";
// The spreadsheet's name of the format that shows numbers as they are.
inline constexpr const char* kGeneralFormat = "General";

// What a number format shows of a date serial.
enum class DateForm : uint8_t { None, Date, DateTime, Time, Elapsed };
struct DateFormat {
    DateForm form = DateForm::None;
    bool milliseconds = false;
};
// The date form of a number format code: a day, month or year with hours is a date and time,
// hours alone a time ([h] an elapsed time), a day, month or year alone a date; ".0" after the
// seconds shows milliseconds. Quoted text and escaped characters are skipped.
DateFormat dateFormatOf(std::string_view code);
// The format for a column of date-times or times, with milliseconds or not, and for times one
// that reaches 24:00 or not.
const char* dateTimeFormat(DateForm form, bool milliseconds);

// ISO 8601 text of a serial as a format shows it, the same on every machine: "2006-11-25",
// "2006-11-25 18:57:05", "18:57:05", "24:00:00", with ".588" when milliseconds are shown.
std::string isoText(double serial, DateFormat format);

}  // namespace automation
