#include <gtest/gtest.h>

#include "calc_support.h"

namespace {

using automation::Variant;
using calc_test::WithCalc;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// The members and rules every provider answers are in tests/conformance; here what only an
// external Calc does: objects of a closed workbook, queued puts, and Quit on an attached Calc.
TEST_F(WithCalc, AWorkbookClosedInCalcIsDisconnectedForItsObjects) {
    Variant other = app.get("Workbooks").call("Add");
    const Variant otherSheet = other.get("ActiveSheet");
    other.call("Close", false);
    try {
        otherSheet.put("Cells", 1, 1, "x");
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.code(), automation::ErrorCode::Disconnected) << e.what();
        EXPECT_NE(std::string(e.what()).find("disconnected"), std::string::npos);
    }
    // The connection and the other workbooks are untouched.
    sheet.put("Cells", 1, 1, "y");
    EXPECT_EQ(sheet.get("Cells", 1, 1).get("Value"), Variant("y"));
}

TEST_F(WithCalc, PutsStillQueuedWhenTheLastObjectGoesAreNotLost) {
    const std::string name = book.get("Name").toString();
    sheet.put("Cells", 2, 2, "cola");
    app = book = sheet = Variant();
    app = Variant(automation::getActiveObject("Excel.Application"));
    book = app.get("Workbooks", name);
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 2, 2).get("Value"), Variant("cola"));
}

TEST_F(WithCalc, QuitOnAnAttachedCalcLetsGoOfItAndClosesNothing) {
    sheet.put("Cells", 1, 1, "sigue");
    const std::string name = book.get("Name").toString();
    EXPECT_EQ(app.call("Quit"), Variant(true));
    try {
        sheet.get("Name");
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.code(), automation::ErrorCode::Disconnected) << e.what();
    }
    app = Variant(automation::getActiveObject("Excel.Application"));
    book = app.get("Workbooks", name);
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 1, 1).get("Value"), Variant("sigue"));
}

}  // namespace
