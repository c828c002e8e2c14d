/*
 * Pins down how Variant values convert to integer, text, double, date and boolean, which
 * conversions throw AutomationError, and how two values compare. The integer conversions run from
 * two tables, one of results and one of refusals, and a row's label is printed when it fails. The
 * other tests put their expectations one after the other. No state passes between the tests, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "automation/variant.h"

using automation::AutomationError;
using automation::ErrorCode;
using automation::Variant;

namespace {

struct IntCase {
    const char* label;
    Variant in;
    int32_t expected;
};

// Halves go to the even neighbour, so 2.5 gives 2 where adding 0.5 and truncating would give 3.
// Numeric text follows the same rounding, and a date loses its time part: 45000.25 gives 45000.
TEST(VariantToInt, ConvertsByAutomationRules) {
    const IntCase cases[] = {
        {"integer", Variant(42), 42},
        {"negative", Variant(-7), -7},
        {"half rounds to even (down)", Variant(2.5), 2},
        {"half rounds to even (up)", Variant(3.5), 4},
        {"negative half to even", Variant(-2.5), -2},
        {"fraction rounds", Variant(1.6), 2},
        {"true is -1", Variant(true), -1},
        {"false is 0", Variant(false), 0},
        {"empty is 0", Variant(), 0},
        {"numeric text", Variant(" 123 "), 123},
        {"text with sign", Variant("-45"), -45},
        {"text fraction rounds", Variant("2.5"), 2},
        {"date serial", Variant::date(45000.25), 45000},
        {"max", Variant(2147483647.0), 2147483647},
        {"min", Variant(-2147483648.0), static_cast<int32_t>(-2147483648LL)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.toInt(), c.expected) << c.label;
}

struct FailCase {
    const char* label;
    Variant in;
    ErrorCode code;
    const char* message;
};

// Text that is no number is a TypeMismatch, but a number out of range is an Overflow even when it
// comes as text. The bounds are tested one step outside, with 2147483648 and -2147483649. NaN has
// its own row because it compares false with both bounds, so a check for below or above the range
// would let it pass.
TEST(VariantToInt, RefusesWhatHasNoIntegerValue) {
    const FailCase cases[] = {
        {"null", Variant::null(), ErrorCode::TypeMismatch,
         "Could not convert variant of type (Null) into type (Integer)"},
        {"text", Variant("12a"), ErrorCode::TypeMismatch,
         "Could not convert variant of type (String) into type (Integer)"},
        {"empty text", Variant(""), ErrorCode::TypeMismatch,
         "Could not convert variant of type (String) into type (Integer)"},
        {"too large", Variant(2147483648.0), ErrorCode::Overflow,
         "Overflow while converting variant of type (Double) into type (Integer)"},
        {"too small text", Variant("-2147483649"), ErrorCode::Overflow,
         "Overflow while converting variant of type (String) into type (Integer)"},
        {"nan", Variant(std::nan("")), ErrorCode::Overflow,
         "Overflow while converting variant of type (Double) into type (Integer)"},
    };
    for (const auto& c : cases) {
        try {
            c.in.toInt();
            // Reached only if toInt returned. ADD_FAILURE does not leave the loop, so the
            // remaining rows still run.
            ADD_FAILURE() << c.label << ": no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << c.label;
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
    }
}

TEST(VariantToString, GivesPlainTexts) {
    EXPECT_EQ(Variant::null().toString(), "");
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant(-120).toString(), "-120");
    // 0.1 has no exact binary form, so the text must be the short one, not the long run of digits
    // of the stored double.
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
    EXPECT_EQ(Variant(1e21).toString(), "1e+21");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant("Añó").toString(), "Añó");
    EXPECT_EQ(Variant::date(automation::dateSerial(2023, 12, 31)).toString(), "2023-12-31");
    EXPECT_EQ(Variant::date(automation::dateTimeSerial(2023, 1, 2, 13, 45, 30)).toString(),
              "2023-01-02 13:45:30");
}

TEST(VariantConversions, DoublesDatesAndBooleans) {
    EXPECT_DOUBLE_EQ(Variant("3.25").toDouble(), 3.25);
    EXPECT_DOUBLE_EQ(Variant("+1e3").toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(Variant(true).toDouble(), -1.0);
    EXPECT_THROW(Variant("1,5").toDouble(), AutomationError);
    EXPECT_THROW(Variant::null().toDouble(), AutomationError);
    // The C library's strtod accepts "inf", so a conversion built on it has to refuse this text
    // itself.
    EXPECT_THROW(Variant("inf").toDouble(), AutomationError);

    EXPECT_DOUBLE_EQ(Variant("2024-02-29").toDate(), automation::dateSerial(2024, 2, 29));
    EXPECT_DOUBLE_EQ(Variant("31/12/1999").toDate(), automation::dateSerial(1999, 12, 31));
    EXPECT_THROW(Variant("2023-02-29").toDate(), AutomationError);
    EXPECT_THROW(Variant("20231350").toDate(), AutomationError);
    EXPECT_THROW(Variant::null().toDate(), AutomationError);

    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant(" FALSE ").toBool());
    EXPECT_TRUE(Variant("-1").toBool());
    EXPECT_THROW(Variant("yes").toBool(), AutomationError);
    EXPECT_THROW(Variant::null().toBool(), AutomationError);
}

TEST(VariantDates, SerialsCountFrom18991230) {
    EXPECT_DOUBLE_EQ(automation::dateSerial(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(automation::dateSerial(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(automation::dateSerial(2000, 1, 1), 36526.0);
    // Takes serials to calendar dates and back. In this count 59 and 60 are 27 and 28 February
    // 1900, 2958465 is 31 December 9999, and -1000 lies before day zero.
    for (double s : {-1000.0, 0.0, 59.0, 60.0, 36526.0, 45291.0, 2958465.0}) {
        auto c = automation::civilFromSerial(s);
        EXPECT_DOUBLE_EQ(automation::dateSerial(c.year, c.month, c.day), s);
    }
    EXPECT_FALSE(automation::isValidDate(2023, 2, 29));
    EXPECT_TRUE(automation::isValidDate(2000, 2, 29));
    EXPECT_FALSE(automation::isValidDate(1900, 2, 29));
    EXPECT_FALSE(automation::isValidDate(2023, 13, 1));
}

// Null equals nothing, itself included, while Empty equals Empty. Numbers compare by value across
// types, with True as -1, but the text "2" is not the number 2.
TEST(VariantEquality, ComparesLikeAutomation) {
    EXPECT_TRUE(Variant("Apellidos 1") == Variant("Apellidos 1"));
    EXPECT_FALSE(Variant("Apellidos 1") == Variant("apellidos 1"));
    EXPECT_FALSE(Variant::null() == Variant::null());
    EXPECT_FALSE(Variant::null() == Variant(""));
    EXPECT_TRUE(Variant(2) == Variant(2.0));
    EXPECT_FALSE(Variant("2") == Variant(2));
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_TRUE(Variant(true) == Variant(-1));
}

TEST(VariantTypes, ReportTheirKind) {
    EXPECT_EQ(Variant().type(), automation::VarType::Empty);
    EXPECT_EQ(Variant::null().type(), automation::VarType::Null);
    EXPECT_EQ(Variant(1).type(), automation::VarType::Integer);
    EXPECT_EQ(Variant(1.0).type(), automation::VarType::Double);
    EXPECT_EQ(Variant::date(1).type(), automation::VarType::Date);
    EXPECT_EQ(Variant(false).type(), automation::VarType::Boolean);
    EXPECT_EQ(Variant(std::string("x")).type(), automation::VarType::String);
}

}  // namespace
