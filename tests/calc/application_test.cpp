#include <gtest/gtest.h>

#include "calc_support.h"

namespace {

using automation::Variant;
using calc_test::WithCalc;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

TEST_F(WithCalc, ValuesWrittenIntoCellsAreReadBackWithTheirTypes) {
    sheet.put("Cells", 1, 1, "texto");
    sheet.put("Cells", 2, 1, 42);
    sheet.put("Cells", 3, 1, 2.5);
    sheet.put("Cells", 4, 1, Variant::date(45000));
    sheet.put("Cells", 5, 1, true);
    EXPECT_EQ(sheet.get("Cells", 1, 1).get("Value"), Variant("texto"));
    EXPECT_EQ(sheet.get("Cells", 2, 1).get("Value"), Variant(42.0));
    EXPECT_EQ(sheet.get("Cells", 3, 1).get("Value"), Variant(2.5));
    const Variant date = sheet.get("Cells", 4, 1).get("Value");
    EXPECT_EQ(date.type(), automation::VarType::Date);
    EXPECT_EQ(date.toDouble(), 45000);
    EXPECT_EQ(sheet.get("Cells", 5, 1).get("Value"), Variant(true));
    EXPECT_TRUE(sheet.get("Cells", 6, 1).get("Value").isEmpty());
}

}  // namespace
