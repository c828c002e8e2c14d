/*
 * Checks StrToInt at both ends of the 32-bit range and the error it throws for other text.
 */
#include "forms/str_to_int.h"

#include <gtest/gtest.h>

using forms::StrToInt;

TEST(StrToInt, AcceptsSignedDecimalsOverThe32BitRange) {
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(StrToInt, RejectsWithThePlatformMessage) {
    // Blanks are not trimmed, and 2147483648 and -2147483649 lie one step outside the range. The
    // last entry exceeds 64 bits too, so a wider intermediate type could not hold it.
    const char* cases[] = {"",     " ",   "   ",        " 1",          "1 ",
                           "-",    "+",   "abc",        "1a",          "1.5",
                           "0x10", "--1", "2147483648", "-2147483649", "99999999999999999999"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const forms::EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}
