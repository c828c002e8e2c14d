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

namespace {

TEST_F(WithCalc, TextThatLooksLikeANumberOrAFormulaStaysText) {
    const char* const texts[] = {"007", "=1+1", "1/2", "TRUE", " 12", "1e3", "-0"};
    int row = 1;
    for (const char* text : texts) sheet.put("Cells", row++, 2, text);
    row = 1;
    for (const char* text : texts) {
        const Variant v = sheet.get("Cells", row++, 2).get("Value");
        EXPECT_TRUE(v.isString()) << text;
        EXPECT_EQ(v.toString(), text);
    }
}

// Puts are queued; what is queued for one cell arrives merged, and a read sends it first.
TEST_F(WithCalc, QueuedFontFillAndBorderPutsArriveBeforeARead) {
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col) {
            sheet.put("Cells", row, col, row * 10 + col);
            const Variant font = sheet.get("Cells", row, col).get("Font");
            font.put("Bold", row != 2);
            font.put("Size", 14);
            font.put("Color", 0x0000FF);  // red, as 0x00BBGGRR
            sheet.get("Cells", row, col).get("Interior").put("ColorIndex", 15);
            sheet.get("Cells", row, col).get("Borders", 9).put("Weight", 4);
        }
    const Variant cell = sheet.get("Cells", 2, 2);
    EXPECT_EQ(cell.get("Value"), Variant(22.0));
    EXPECT_EQ(cell.get("Font").get("Bold"), Variant(false));
    EXPECT_EQ(sheet.get("Cells", 3, 3).get("Font").get("Bold"), Variant(true));
    EXPECT_EQ(cell.get("Font").get("Size"), Variant(14.0));
    EXPECT_EQ(cell.get("Font").get("Color"), Variant(0x0000FF));
    EXPECT_EQ(cell.get("Interior").get("ColorIndex"), Variant(15));
    EXPECT_EQ(cell.get("Borders", 9).get("LineStyle"), Variant(1));
    EXPECT_EQ(cell.get("Borders", 9).get("Weight"), Variant(4));
}

TEST_F(WithCalc, ColumnWidthsRowHeightsFrozenPanesAndTheFilterReachCalc) {
    sheet.put("Cells", 1, 2, "Nombre");
    sheet.put("Cells", 2, 2, "un texto bastante largo para la columna");
    const Variant columnB = sheet.get("Columns", 2);
    columnB.put("ColumnWidth", 20);
    EXPECT_NEAR(columnB.get("ColumnWidth").toDouble(), 20, 0.02);  // Calc keeps twips
    sheet.get("Range", "C1:D1").get("EntireColumn").call("AutoFit");
    sheet.get("Columns", "B").call("AutoFit");
    EXPECT_GT(columnB.get("ColumnWidth").toDouble(), 20);
    sheet.get("Rows", 3).put("RowHeight", 30);
    EXPECT_EQ(sheet.get("Rows", 3).get("RowHeight"), Variant(30.0));

    const Variant window = app.get("ActiveWindow");
    window.put("SplitRow", 1);
    window.put("FreezePanes", true);
    EXPECT_EQ(window.get("FreezePanes"), Variant(true));

    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(false));
    sheet.get("Range", "B1:B2").call("AutoFilter");
    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(true));
    sheet.put("AutoFilterMode", false);
    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(false));
}

TEST_F(WithCalc, SheetsAreAddedFoundByNameRenamedAndActivated) {
    const Variant sheets = book.get("Worksheets");
    const int count = sheets.get("Count").toInt();
    const Variant added = sheets.call("Add");
    EXPECT_EQ(sheets.get("Count").toInt(), count + 1);
    EXPECT_EQ(book.get("ActiveSheet").get("Name"), added.get("Name"));
    added.put("Name", "Datos");
    EXPECT_EQ(book.get("Worksheets", " datos ").get("Name").toString(), "Datos");
    try {
        sheet.put("Name", "DATOS");
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
    }
    sheet.call("Activate");
    EXPECT_EQ(book.get("ActiveSheet").get("Name"), sheet.get("Name"));
    sheet.get("Cells", 4, 3).call("Select");
    EXPECT_EQ(app.get("ActiveCell").get("Row"), Variant(4));
    EXPECT_EQ(app.get("ActiveCell").get("Column"), Variant(3));
}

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
