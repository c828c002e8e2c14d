/*
 * Checks the spreadsheet's naming and addressing rules as plain functions, with no application or
 * workbook behind them; a broken rule is reported by throwing AutomationError.
 */
#include <gtest/gtest.h>

#include <string>

#include "automation/error.h"
#include "spreadsheet/rules.h"

using namespace spreadsheet;

namespace {

TEST(Rules, SheetNames) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The cases sit on both sides of each limit: 31 characters pass and 32 fail, and an apostrophe
    // is refused at either end but allowed inside.
    const Case cases[] = {
        {"Clientes", true},
        {std::string(31, 'x'), true},
        {std::string(31, 'x') + "y", false},
        {"Año ñandú", true},  // counted in characters, not bytes
        {"", false},
        {"a[b", false},
        {"a]b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a/b", false},
        {"a\\b", false},
        {"'quoted", false},
        {"quoted'", false},
        {"it's", true},
    };
    for (const Case& c : cases) {
        if (c.valid)
            EXPECT_NO_THROW(checkSheetName(c.name)) << c.name;
        else
            EXPECT_THROW(checkSheetName(c.name), automation::AutomationError) << c.name;
    }
}

TEST(Rules, CellLimits) {
    // Both corners of the grid are valid; each throwing case then steps one past a single limit.
    EXPECT_NO_THROW(checkCell(1, 1));
    EXPECT_NO_THROW(checkCell(1048576, 16384));
    EXPECT_THROW(checkCell(0, 1), automation::AutomationError);
    EXPECT_THROW(checkCell(1048577, 1), automation::AutomationError);
    EXPECT_THROW(checkCell(1, 0), automation::AutomationError);
    EXPECT_THROW(checkCell(1, 16385), automation::AutomationError);
}

TEST(Rules, NamesAndAddresses) {
    EXPECT_TRUE(sameName("Hoja1", "HOJA1"));
    EXPECT_TRUE(sameName("Año", "AÑO"));
    EXPECT_FALSE(sameName("Hoja1", "Hoja 1"));
    // Blanks are dropped only around the name, so "Hoja 1" above remains a different name.
    EXPECT_TRUE(sameName(" Datos\t", "datos"));
    EXPECT_FALSE(sameName(" ", "x"));
    EXPECT_EQ(columnName(1), "A");
    EXPECT_EQ(columnName(26), "Z");
    EXPECT_EQ(columnName(27), "AA");
    // Letters count in base 26 without a zero: X, F and D give 24*676 + 6*26 + 4 = 16384, the last
    // column.
    EXPECT_EQ(columnName(16384), "XFD");
    // Arguments are row then column, the reverse of the order in the text.
    EXPECT_EQ(cellAddress(7, 2), "B7");
    EXPECT_EQ(cellAddress(7, 2, true), "$B$7");
}

}  // namespace
