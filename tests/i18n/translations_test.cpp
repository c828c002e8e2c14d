/*
 * Runs automation::arg over a table of texts with numbered markers, value lists and expected
 * results.
 */
#include <gtest/gtest.h>

#include "automation/translation.h"

namespace {

TEST(Arg, ReplacesNumberedMarkersOnce) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    // Markers inside values are not expanded again: "%2" put in for %1 stays "%2". Markers without
    // a value stay as written.
    const Case cases[] = {
        {"The sheet '%1' of '%2'", {"Hoja1", "libro.xlsx"}, "The sheet 'Hoja1' of 'libro.xlsx'"},
        {"%2 antes que %1", {"uno", "dos"}, "dos antes que uno"},
        {"a value holding %2 stays: %1", {"%2", "x"}, "a value holding x stays: %2"},
        {"100% sure, %3 has no value", {"a"}, "100% sure, %3 has no value"},
        {"ends with %", {}, "ends with %"},
    };
    for (const Case& c : cases) EXPECT_EQ(automation::arg(c.text, c.values), c.expected) << c.text;
}

}  // namespace
