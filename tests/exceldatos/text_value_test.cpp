#include <gtest/gtest.h>

#include "exceldatos/text_value.h"

using automation::Variant;
using exceldatos::ValueText;

namespace {

Variant DateTime(int y, int m, int d, int hh, int mm, double ss) {
    return Variant::date(automation::dateTimeSerial(y, m, d, hh, mm, ss));
}

struct Case {
    const char* locale;
    Variant value;
    std::string text;
};

void ExpectTexts(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.value.toString());
        EXPECT_EQ(ValueText(c.value, QLocale(QString::fromLatin1(c.locale))), c.text);
    }
}

// Large numbers came out as "1e+06" or "2,5E+06": every digit is kept, never an exponent.
TEST(ValueText, NumbersLoseNoDigits) {
    ExpectTexts({
        {"es_ES", Variant(1000000.0), "1000000"},
        {"es_ES", Variant(2500000.0), "2500000"},
        {"es_ES", Variant(1.2345), "1,2345"},
        {"es_ES", Variant(-1234567.89), "-1234567,89"},
        {"es_ES", Variant(0.0000001), "0,0000001"},
        {"es_ES", Variant(123456789012345.67), "123456789012345,67"},
        {"C", Variant(1e20), "100000000000000000000"},
        {"C", Variant(2500000.25), "2500000.25"},
        {"en_US", Variant(1234567.5), "1234567.5"},
        {"de_DE", Variant(0.1), "0,1"},
    });
}

// Date-times lost their seconds and century ("15/1/24 12:34"): four-digit years, seconds, and
// milliseconds when there are any, in the locale's order.
TEST(ValueText, DatesAndTimesLoseNothing) {
    ExpectTexts({
        {"es_ES", DateTime(2024, 1, 15, 12, 34, 56), "15/1/2024 12:34:56"},
        {"es_ES", DateTime(1999, 12, 31, 1, 0, 0), "31/12/1999 1:00:00"},
        {"es_ES", DateTime(2024, 1, 15, 12, 34, 56.789), "15/1/2024 12:34:56,789"},
        {"es_ES", DateTime(2024, 1, 15, 12, 34, 56.5), "15/1/2024 12:34:56,5"},
        {"es_ES", Variant::date(automation::dateSerial(2024, 1, 15)), "15/1/2024"},
        {"es_ES", Variant::date(automation::dateSerial(1850, 6, 1)), "1/6/1850"},
        {"es_ES", DateTime(1850, 6, 1, 6, 0, 0), "1/6/1850 6:00:00"},
        {"es_ES", DateTime(1899, 12, 30, 8, 5, 3), "8:05:03"},
        // A time that rounds up to midnight belongs to the next day.
        {"es_ES", DateTime(2024, 1, 15, 23, 59, 59.9999), "16/1/2024"},
        {"en_US", DateTime(2024, 1, 15, 13, 4, 5), "1/15/2024 1:04:05 PM"},
        {"de_DE", DateTime(2024, 1, 15, 12, 34, 56), "15.01.2024 12:34:56"},
        {"en_US", DateTime(2024, 1, 15, 12, 34, 56.789), "1/15/2024 12:34:56.789 PM"},
        {"en_US", DateTime(1899, 12, 30, 8, 5, 3), "8:05:03 AM"},
        {"de_DE", DateTime(1899, 12, 30, 8, 5, 3), "08:05:03"},
    });
}

// The field's type decides the form: a time field always gives a time, also at midnight and at
// the day's end (PostgreSQL's 24:00); a date and time field always both, midnight included.
TEST(ValueText, FieldTypeDecidesTheForm) {
    struct Case {
        const char* locale;
        data::TFieldType type;
        Variant value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"es_ES", data::ftTime, Variant::date(0), "0:00:00"},
        {"es_ES", data::ftTime, Variant::date(1), "24:00:00"},
        {"en_US", data::ftTime, Variant::date(1), "24:00:00"},
        {"de_DE", data::ftTime, Variant::date(1), "24:00:00"},
        {"es_ES", data::ftTime, Variant::date(86399.999 / 86400), "23:59:59,999"},
        {"es_ES", data::ftDateTime, Variant::date(automation::dateSerial(2005, 7, 27)),
         "27/7/2005 0:00:00"},
        {"es_ES", data::ftDateTime, DateTime(2005, 5, 24, 22, 53, 30), "24/5/2005 22:53:30"},
        {"es_ES", data::ftDateTime, DateTime(1899, 12, 30, 8, 5, 3), "30/12/1899 8:05:03"},
        {"es_ES", data::ftString, Variant::date(automation::dateSerial(2005, 7, 27)), "27/7/2005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + data::fieldTypeName(c.type) + " " + c.text);
        EXPECT_EQ(ValueText(c.value, QLocale(QString::fromLatin1(c.locale)), c.type), c.text);
    }
}

TEST(ValueText, OtherValues) {
    ExpectTexts({
        {"es_ES", Variant::null(), ""},
        {"es_ES", Variant(), ""},
        {"es_ES", Variant(-42), "-42"},
        {"es_ES", Variant(true), "True"},
        // Large integers arrive as their exact digits and stay so.
        {"es_ES", Variant("-9223372036854775808"), "-9223372036854775808"},
        {"es_ES", Variant(" 1e6 "), " 1e6 "},
    });
}

}  // namespace
