/*
 * Checks the rules of the "Excel.Application" object model through late-bound gets, puts and
 * calls, so the same tests fit any provider. Each test starts from the application, new workbook
 * and active sheet that the fixture opened, writes through one object and often reads back through
 * another that reaches the same cells. Refusals are checked with errorOf, which turns the expected
 * automation error into its message; many tests then read the old value again to see that it
 * survived.
 */
#include <QString>
#include <cstdint>
#include <string>

#include "automation/dates.h"
#include "automation/registry.h"
#include "conformance.h"

namespace {

using automation::AutomationError;
using conformance::Conformance;
using conformance::Variant;

// The message of the automation error `f` throws; fails the test when it throws none.
template <class F>
std::string errorOf(F f) {
    // Only AutomationError is caught; any other exception leaves the helper and fails the test by
    // itself.
    try {
        f();
    } catch (const AutomationError& e) {
        return e.what();
    }
    // ADD_FAILURE records the failure without stopping the test, so callers go on with an empty
    // message.
    ADD_FAILURE() << "no automation error";
    return "";
}

TEST_P(Conformance, ValuesWrittenIntoCellsAreReadBackWithTheirTypes) {
    sheet.put("Cells", 1, 1, "texto");
    sheet.put("Cells", 2, 1, 42);
    sheet.put("Cells", 3, 1, 2.5);
    sheet.put("Cells", 4, 1, Variant::date(45000));
    sheet.put("Cells", 5, 1, true);
    EXPECT_EQ(sheet.get("Cells", 1, 1).get("Value"), Variant("texto"));
    // The 42 was put as an integer but is compared with a double, the form in which cells hold
    // numbers.
    EXPECT_EQ(sheet.get("Cells", 2, 1).get("Value"), Variant(42.0));
    EXPECT_EQ(sheet.get("Cells", 3, 1).get("Value"), Variant(2.5));
    // The type is checked apart from the number, because a date that came back as plain 45000
    // would have lost its meaning.
    const Variant date = sheet.get("Cells", 4, 1).get("Value");
    EXPECT_EQ(date.type(), automation::VarType::Date);
    EXPECT_EQ(date.toDouble(), 45000);
    EXPECT_EQ(sheet.get("Cells", 5, 1).get("Value"), Variant(true));
    // Row 6 was never written, so its value must be empty rather than zero or an empty string.
    EXPECT_TRUE(sheet.get("Cells", 6, 1).get("Value").isEmpty());
}

TEST_P(Conformance, TextThatLooksLikeANumberOrAFormulaStaysText) {
    // Each text would change if it were parsed like typed input: "007" would lose its zeros,
    // "=1+1" would become 2, " 12" its number.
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

// Puts that reach one cell through several objects arrive together; a read sees them all.
TEST_P(Conformance, FontFillAndBorderPutsAreReadBack) {
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col) {
            // The value names its place, for example 22 in row 2, column 2, so a put that landed
            // in the wrong cell shows up.
            sheet.put("Cells", row, col, row * 10 + col);
            const Variant font = sheet.get("Cells", row, col).get("Font");
            // Row 2 alone is not bold, so the reads below can tell a row's own setting from its
            // neighbours'.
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
    // LineStyle was never put: setting a weight on a border without a line must also give it a
    // continuous one, style 1.
    EXPECT_EQ(cell.get("Borders", 9).get("LineStyle"), Variant(1));
    EXPECT_EQ(cell.get("Borders", 9).get("Weight"), Variant(4));
}

// A colour index stands for its colour in the 56-colour palette.
TEST_P(Conformance, AColourIndexIsReadBackAsThePalettesColour) {
    const Variant interior = sheet.get("Cells", 1, 1).get("Interior");
    interior.put("ColorIndex", 3);
    EXPECT_EQ(interior.get("Color"), Variant(0x0000FF));
    interior.put("ColorIndex", 6);
    // Green and red are both full here, which makes yellow.
    EXPECT_EQ(interior.get("Color"), Variant(0x00FFFF));
}

TEST_P(Conformance, ColumnWidthsRowHeightsFrozenPanesAndTheFilter) {
    sheet.put("Cells", 1, 2, "Nombre");
    sheet.put("Cells", 2, 2, "un texto bastante largo para la columna");
    const Variant columnB = sheet.get("Columns", 2);
    columnB.put("ColumnWidth", 20);
    EXPECT_NEAR(columnB.get("ColumnWidth").toDouble(), 20, 0.02);  // Calc keeps twips
    // Columns C and D are empty, so this checks only that AutoFit is accepted on them, and through
    // a range's EntireColumn.
    sheet.get("Range", "C1:D1").get("EntireColumn").call("AutoFit");
    sheet.get("Columns", "B").call("AutoFit");
    // The text in B2 has 39 characters, so fitting must widen the column beyond the 20 set above.
    EXPECT_GT(columnB.get("ColumnWidth").toDouble(), 20);
    sheet.get("Rows", 3).put("RowHeight", 30);
    EXPECT_EQ(sheet.get("Rows", 3).get("RowHeight"), Variant(30.0));

    const Variant window = app.get("ActiveWindow");
    // The split comes first, because FreezePanes freezes the window at the split it finds.
    window.put("SplitRow", 1);
    window.put("FreezePanes", true);
    EXPECT_EQ(window.get("FreezePanes"), Variant(true));
    EXPECT_EQ(window.get("SplitRow"), Variant(1));

    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(false));
    sheet.get("Range", "B1:B2").call("AutoFilter");
    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(true));
    sheet.put("AutoFilterMode", false);
    EXPECT_EQ(sheet.get("AutoFilterMode"), Variant(false));
}

// A number format is kept by a block, a column or a row, read back while its cells share it
// (Null when they differ; the letters' case is the provider's) and shown by Text; "General"
// takes it away.
TEST_P(Conformance, NumberFormatsAreKeptReadBackAndShown) {
    // Lower case makes the codes comparable, since a provider may answer "General" or "general".
    const auto format = [&](const Variant& range) {
        QString code = QString::fromStdString(range.get("NumberFormat").toString()).toLower();
        return code.toStdString();
    };
    const double moment = automation::dateTimeSerial(2006, 11, 25, 18, 57, 5.5);
    sheet.put("Cells", 2, 2, Variant::date(moment));
    // The value 1.0 is one whole day. The brackets in [hh] let hours run past 23, so it shows as
    // 24:00:00 rather than 00:00:00.
    sheet.put("Cells", 3, 2, Variant(1.0));
    EXPECT_EQ(format(sheet.get("Cells", 1, 2)), "general");
    sheet.get("Range", "B2:B2").put("NumberFormat", "dd/mm/yyyy hh:mm:ss.000");
    sheet.get("Range", "B3:B4").put("NumberFormat", "[hh]:mm:ss");
    EXPECT_EQ(format(sheet.get("Range", "B2")), "dd/mm/yyyy hh:mm:ss.000");
    EXPECT_EQ(format(sheet.get("Range", "B3:B4")), "[hh]:mm:ss");
    // B2 and B3 now have different formats, so the block has no single answer.
    EXPECT_TRUE(sheet.get("Range", "B2:B3").get("NumberFormat").isNull());
    // "25/11/2006 " takes the first 11 characters, so the 8 after it are the time; the
    // milliseconds are left out of the comparison.
    EXPECT_EQ(sheet.get("Cells", 2, 2).get("Text").toString().substr(11, 8), "18:57:05");
    EXPECT_EQ(sheet.get("Cells", 3, 2).get("Text").toString(), "24:00:00");
    sheet.get("Rows", 5).put("NumberFormat", "hh:mm:ss");
    // Column 7 was never written to, so the format has to come from the row.
    EXPECT_EQ(format(sheet.get("Cells", 5, 7)), "hh:mm:ss");
    sheet.get("Range", "B3:B4").put("NumberFormat", "general");
    EXPECT_EQ(format(sheet.get("Cells", 3, 2)), "general");
    // The code of 256 characters is too long and must be refused.
    EXPECT_THROW(sheet.get("Cells", 1, 1).put("NumberFormat", std::string(256, '0')),
                 automation::AutomationError);
}

TEST_P(Conformance, RangesAnswerTheirPlaceAndSize) {
    const Variant range = sheet.get("Range", "B2:D5");
    EXPECT_EQ(range.get("Row"), Variant(2));
    EXPECT_EQ(range.get("Column"), Variant(2));
    // Columns B to D and rows 2 to 5 give 3 x 4 = 12 cells.
    EXPECT_EQ(range.get("Count"), Variant(12));
    EXPECT_EQ(range.get("Address").toString(), "$B$2:$D$5");
    EXPECT_EQ(sheet.get("Cells", 7, 3).get("Address").toString(), "$C$7");
    sheet.put("Cells", 7, 3, 1.5);
    EXPECT_EQ(sheet.get("Range", "C7").get("Value"), Variant(1.5));
}

TEST_P(Conformance, SheetsAreAddedFoundByNameRenamedAndActivated) {
    const Variant sheets = book.get("Worksheets");
    const int count = sheets.get("Count").toInt();
    const Variant added = sheets.call("Add");
    EXPECT_EQ(sheets.get("Count").toInt(), count + 1);
    EXPECT_EQ(book.get("ActiveSheet").get("Name"), added.get("Name"));
    added.put("Name", "Datos");
    // The lookup ignores case and the blanks around the name, yet the sheet answers with its name
    // as it was put.
    EXPECT_EQ(book.get("Worksheets", " datos ").get("Name").toString(), "Datos");
    // Names must be unique without regard to case, so "DATOS" clashes with the sheet just named
    // "Datos".
    EXPECT_NE(errorOf([&] { sheet.put("Name", "DATOS"); }).find("already exists"),
              std::string::npos);
    // Adding a sheet made the new one active, so the first is activated again before a cell on it
    // is selected.
    sheet.call("Activate");
    EXPECT_EQ(book.get("ActiveSheet").get("Name"), sheet.get("Name"));
    sheet.get("Cells", 4, 3).call("Select");
    EXPECT_EQ(app.get("ActiveCell").get("Row"), Variant(4));
    EXPECT_EQ(app.get("ActiveCell").get("Column"), Variant(3));
}

// Items that are not there, by number or by name, are out of range on every collection.
TEST_P(Conformance, MissingSheetsAndWorkbooksAreOutOfRange) {
    const std::string name = book.get("Name").toString();
    EXPECT_EQ(app.get("Workbooks", name).get("Name").toString(), name);
    const int count = book.get("Worksheets").get("Count").toInt();
    // Items count from 1, so 0 and count + 1 are the nearest numbers on either side of the valid
    // ones.
    for (const Variant& item : {Variant(count + 1), Variant(0), Variant("no hay tal hoja")}) {
        SCOPED_TRACE(item.toString());
        EXPECT_NE(errorOf([&] { book.get("Worksheets", item); }).find("Subscript out of range"),
                  std::string::npos);
    }
    EXPECT_NE(
        errorOf([&] { app.get("Workbooks", "no hay tal libro"); }).find("Subscript out of range"),
        std::string::npos);
}

// Refused puts leave what was there.
TEST_P(Conformance, ValuesOutsideTheRulesAreRefused) {
    sheet.put("Name", "Bien");
    // These are an empty name, two with forbidden characters and one of 34 characters, above the
    // limit of 31. errorOf's message is dropped, as only the refusal matters.
    for (const char* name : {"", "a/b", "[x]", "0123456789012345678901234567890123"}) {
        SCOPED_TRACE(name);
        errorOf([&] { sheet.put("Name", name); });
    }
    EXPECT_EQ(sheet.get("Name").toString(), "Bien");

    // Rows run from 1 to 1048576 and columns from 1 to 16384; each pair breaks one limit by one.
    const int32_t outside[][2] = {{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}};
    for (const auto& [row, col] : outside) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        errorOf([&] { sheet.put("Cells", row, col, 1); });
    }
    // The last cell of the sheet is still valid, which shows that the limits above are not too
    // tight.
    sheet.put("Cells", 1048576, 16384, "última");
    EXPECT_EQ(sheet.get("Cells", 1048576, 16384).get("Value"), Variant("última"));

    const Variant cell = sheet.get("Cells", 1, 1);
    // Each value lies just outside its range: the palette ends at 56, column widths at 255 and row
    // heights at 409.
    errorOf([&] { cell.get("Interior").put("ColorIndex", 57); });
    errorOf([&] { cell.get("Font").put("Size", 0); });
    errorOf([&] { sheet.get("Columns", 1).put("ColumnWidth", 256); });
    errorOf([&] { sheet.get("Rows", 1).put("RowHeight", 410); });
}

// SheetsInNewWorkbook: how many sheets Workbooks.Add gives a new workbook, 1 to 255.
TEST_P(Conformance, SheetsInNewWorkbookSetsTheSheetsOfANewWorkbook) {
    // The setting belongs to the application, not to the workbook, so it is kept here and put back
    // at the end.
    const Variant before = app.get("SheetsInNewWorkbook");
    EXPECT_GE(before.toInt(), 1);
    app.put("SheetsInNewWorkbook", 2);
    EXPECT_EQ(app.get("SheetsInNewWorkbook"), Variant(2));
    Variant added = app.get("Workbooks").call("Add");
    EXPECT_EQ(added.get("Worksheets").get("Count"), Variant(2));
    // TearDown closes only the fixture's own workbook, so this one is closed here.
    added.call("Close", false);
    // Both values are one step outside 1 to 255, and after each refusal the 2 must still stand.
    for (int count : {0, 256}) {
        SCOPED_TRACE(count);
        errorOf([&] { app.put("SheetsInNewWorkbook", count); });
        EXPECT_EQ(app.get("SheetsInNewWorkbook"), Variant(2));
    }
    app.put("SheetsInNewWorkbook", before);
}

}  // namespace
