/*
 * Exercises the spreadsheet object model the way a script would, through late-bound get, put and
 * call on Variants, and then checks the outcome. Some checks read back through the same Variants;
 * others go past them to the C++ workbook, where cell() and styleAt() show what was stored. Most
 * tests begin with addBook(), write through the sheet it returns and then read one view or both.
 * Automation indexes count from 1; workbooks and sheets of the C++ model count from 0, but its
 * rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "spreadsheet/workbook.h"

using automation::AutomationError;
using automation::byRef;
using automation::ErrorCode;
using automation::Variant;
using writers::CellKind;
using writers::Edge;
using writers::LineStyle;

namespace {

// The sheet and workbook arguments default to the first of each, so sheet 0 here is the one
// automation reaches as Worksheets(1). Rows and columns keep the numbers given to Cells.
class ObjectModel : public testing_support::AppFixture {
  protected:
    spreadsheet::Workbook& book(int i = 0) { return model().workbook(i); }
    writers::CellView cell(int r, int c, int sheet = 0, int b = 0) {
        return book(b).sheet(sheet).cells().view(r, c);
    }
    // A cell carries a style number that its workbook resolves. Both lookups use workbook 0, so
    // this helper cannot check the cells of a second workbook.
    const writers::CellStyle& styleAt(int r, int c) { return book().style(cell(r, c).style); }
};

TEST_F(ObjectModel, NewWorkbooksAreNumberedPerInstanceWithThreeSheetsAndBecomeActive) {
    Variant books = app.get("Workbooks");
    EXPECT_EQ(books.get("Count").toInt(), 0);
    // With no workbook open the property still answers with an object-typed Variant; the error
    // comes only when a member of it is used.
    EXPECT_TRUE(app.get("ActiveWorkbook").isObject());
    EXPECT_THROW(app.get("ActiveWorkbook").get("Name"), AutomationError);  // Nothing

    books.call("Add");
    Variant second = books.call("Add");
    EXPECT_EQ(second.get("Name").toString(), "Libro2");
    EXPECT_EQ(app.get("ActiveWorkbook").get("Name").toString(), "Libro2");
    EXPECT_EQ(app.get("Workbooks", 1).get("Name").toString(), "Libro1");
    // An empty member name reaches the default member, which looks the workbook up by name without
    // regard to case.
    EXPECT_EQ(books.get("", "libro1").get("Name").toString(), "Libro1");  // default member
    EXPECT_EQ(books.get("Count").toInt(), 2);

    Variant sheets = second.get("Worksheets");
    EXPECT_EQ(sheets.get("Count").toInt(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(second.get("Worksheets", i).get("Name").toString(), "Hoja" + std::to_string(i));
    EXPECT_EQ(second.get("ActiveSheet").get("Name").toString(), "Hoja1");

    // The next instance numbers its workbooks from 1 again.
    Variant other = automation::createObject("Excel.Application");
    EXPECT_EQ(other.get("Workbooks").call("Add").get("Name").toString(), "Libro1");
    other.call("Quit");
}

TEST_F(ObjectModel, WorksheetsAddWithNullsInsertsBeforeTheActiveSheetAndActivatesIt) {
    addBook();
    Variant wb = app.get("ActiveWorkbook");
    wb.get("Sheets", "Hoja2").call("Activate");
    // Null for both positions counts as no position given, so the sheet goes before the active
    // Hoja2. Three sheets exist, which makes the new one Hoja4.
    Variant added = wb.get("Worksheets").call("Add", Variant::null(), Variant::null());
    EXPECT_EQ(added.get("Name").toString(), "Hoja4");
    EXPECT_EQ(wb.get("ActiveSheet").get("Name").toString(), "Hoja4");
    std::vector<std::string> names;
    for (int i = 1; i <= wb.get("Worksheets").get("Count").toInt(); ++i)
        names.push_back(wb.get("Worksheets", i).get("Name").toString());
    EXPECT_EQ(names, (std::vector<std::string>{"Hoja1", "Hoja4", "Hoja2", "Hoja3"}));
    // After a given sheet.
    wb.get("Worksheets").call("Add", Variant(), wb.get("Worksheets", 4));
    // The first argument is left empty and the second names sheet 4, which is Hoja3 after the
    // earlier insertion, so the new sheet lands in position 5.
    EXPECT_EQ(wb.get("Worksheets", 5).get("Name").toString(), "Hoja5");
}

TEST_F(ObjectModel, ActivateMovesActiveSheetAndActiveCellPerSheetAndWorkbook) {
    Variant sheet1 = addBook();
    sheet1.get("Cells", 4, 3).call("Select");
    Variant name = "Hoja2";
    // The name arrives as a reference to a variable, and the lookup has to follow the reference to
    // the string in it.
    app.get("ActiveWorkbook").get("Sheets", byRef(name)).call("Activate");
    EXPECT_EQ(app.get("ActiveSheet").get("Name").toString(), "Hoja2");
    EXPECT_EQ(app.get("ActiveCell").get("Row").toInt(), 1);  // each sheet keeps its own
    app.get("ActiveWorkbook").get("Sheets", "HOJA1").call("Activate");
    EXPECT_EQ(app.get("ActiveCell").get("Row").toInt(), 4);
    EXPECT_EQ(app.get("ActiveCell").get("Column").toInt(), 3);

    addBook();
    EXPECT_EQ(app.get("ActiveCell").get("Row").toInt(), 1);
    Variant caption = "Libro1";
    // Activating a window brings back its workbook together with the cell selected there before,
    // row 4 and column 3, although the newer workbook stood at row 1.
    app.get("Windows", byRef(caption)).call("Activate");
    EXPECT_EQ(app.get("ActiveWorkbook").get("Name").toString(), "Libro1");
    EXPECT_EQ(app.get("ActiveCell").get("Column").toInt(), 3);
    EXPECT_EQ(app.get("Windows").get("Count").toInt(), 2);
    EXPECT_EQ(app.get("Windows", " libro2 ").get("Caption").toString(), "Libro2");
}

// Sheets, workbooks and windows are found by one rule: blanks around either name and case
// aside. A sheet stored as " Datos" is listed and asked for as "Datos".
TEST_F(ObjectModel, SheetsAndWorkbooksWithBlanksAroundTheirNamesAreFound) {
    Variant sheet = addBook();
    // The name is stored with its blanks, and reading it gives them back; they are ignored only
    // when names are compared.
    sheet.put("Name", " Datos\t");
    Variant wb = app.get("ActiveWorkbook");
    for (const char* asked : {"Datos", " datos ", "\tDATOS", " Datos\t"}) {
        SCOPED_TRACE(asked);
        for (const char* collection : {"Sheets", "Worksheets"})
            EXPECT_EQ(wb.get(collection, asked).get("Name").toString(), " Datos\t");
        EXPECT_EQ(app.get("Worksheets", asked).get("Name").toString(), " Datos\t");
        for (const char* collection : {"Workbooks", "Windows"})
            EXPECT_NO_THROW(app.get(collection, " libro1\n")) << collection;
    }
    // Blanks inside a name do count, so this is a different name from "Datos".
    EXPECT_THROW(wb.get("Sheets", "Da tos"), AutomationError);
    // The same rule keeps two sheets from differing by blanks only.
    EXPECT_THROW(wb.get("Worksheets", 2).put("Name", "Datos"), AutomationError);
    // A sheet may take a name that equals its own under the rule, because only a clash with
    // another sheet is refused.
    EXPECT_NO_THROW(sheet.put("Name", "Datos"));
}

TEST_F(ObjectModel, CellsStoreValuesByType) {
    Variant sheet = addBook();
    // The last argument of an indexed put is the value and the ones before it are row and column.
    // Strings stay text: "00123" keeps its zeros and "1/2" becomes neither a date nor a number.
    sheet.put("Cells", 1, 1, "00123");
    sheet.put("Cells", 1, 2, "1/2");
    sheet.put("Cells", 1, 3, int32_t(42));
    sheet.put("Cells", 1, 4, 2.75);
    sheet.put("Cells", 1, 5, Variant::date(automation::dateSerial(2024, 2, 29)));
    sheet.put("Cells", 1, 6, true);
    sheet.put("Cells", 1, 7, "borrado");
    // Writing Null empties the cell, and its Value then reads back as Empty, not as Null.
    sheet.put("Cells", 1, 7, Variant::null());
    Variant byReference = "por referencia";
    sheet.put("Cells", 2, 1, byRef(byReference));

    EXPECT_EQ(cell(1, 1).kind, CellKind::Text);
    EXPECT_EQ(cell(1, 1).text, "00123");
    EXPECT_EQ(cell(1, 2).text, "1/2");
    EXPECT_EQ(cell(1, 3).kind, CellKind::Number);
    EXPECT_EQ(cell(1, 3).number, 42);
    EXPECT_EQ(cell(1, 4).number, 2.75);
    EXPECT_EQ(cell(1, 5).kind, CellKind::Date);
    // Storing a date also gives the cell a style marked as a date format, so the kind and the
    // style change together.
    EXPECT_TRUE(styleAt(1, 5).dateFormat);
    EXPECT_EQ(cell(1, 6).kind, CellKind::Boolean);
    EXPECT_EQ(cell(1, 7).kind, CellKind::Empty);
    EXPECT_EQ(cell(2, 1).text, "por referencia");

    // Read back through the cell's Value (its default member too).
    EXPECT_EQ(sheet.get("Cells", 1, 1).get("Value").toString(), "00123");
    EXPECT_EQ(sheet.get("Cells", 1, 5).get("").type(), automation::VarType::Date);
    EXPECT_EQ(sheet.get("Cells", 1, 7).get("Value").type(), automation::VarType::Empty);
    sheet.get("Cells", 3, 3).put("Value", 7);
    EXPECT_EQ(cell(3, 3).number, 7);
    // Text is the value as displayed, with a decimal comma, while Value keeps the number itself.
    EXPECT_EQ(sheet.get("Cells", 1, 4).get("Text").toString(), "2,75");
    EXPECT_FALSE(book().saved());
}

TEST_F(ObjectModel, RefusedWritesChangeNothing) {
    Variant sheet = addBook();
    sheet.put("Cells", 1, 1, "antes");
    // The application object is no cell value. The write must fail before the old content is
    // touched, which the next check proves.
    EXPECT_THROW(sheet.put("Cells", 1, 1, app), AutomationError);
    EXPECT_EQ(cell(1, 1).text, "antes");
    // Rows run from 1 to 1048576 and columns from 1 to 16384; an address just outside fails on
    // reading and on writing alike.
    EXPECT_THROW(sheet.get("Cells", 0, 1), AutomationError);
    EXPECT_THROW(sheet.get("Cells", 1, 16385), AutomationError);
    EXPECT_THROW(sheet.put("Cells", 1048577, 1, "x"), AutomationError);
    // The two mistakes must stay distinguishable: a known member with one index too few gives
    // BadParamCount, an unknown member gives MemberNotFound.
    EXPECT_EQ(errorOf([&] { sheet.get("Cells", 1); }), ErrorCode::BadParamCount);
    EXPECT_EQ(errorOf([&] { sheet.get("Celdas", 1, 1); }), ErrorCode::MemberNotFound);
    EXPECT_THROW(app.get("Workbooks", 5), AutomationError);
    EXPECT_THROW(app.get("ActiveWorkbook").get("Sheets", "Nada"), AutomationError);
}

TEST_F(ObjectModel, RenamingASheetFollowsTheRules) {
    Variant sheet = addBook();
    sheet.put("Name", "Clientes");
    EXPECT_EQ(app.get("ActiveSheet").get("Name").toString(), "Clientes");
    sheet.put("Name", "CLIENTES");  // its own name in other letters
    EXPECT_EQ(book().sheetName(0), "CLIENTES");
    // Each name breaks one rule: it matches Hoja2 apart from case, holds a slash, is empty, starts
    // with an apostrophe, or has 33 characters where 31 are allowed.
    for (const char* bad : {"hoja2", "a/b", "", "'x", "un nombre de hoja demasiado largo"})
        EXPECT_THROW(sheet.put("Name", bad), AutomationError) << bad;
    EXPECT_EQ(book().sheetName(0), "CLIENTES");
}

TEST_F(ObjectModel, HeaderAndDataCellChainsFormatTheCell) {
    Variant ws = addBook();
    // A header cell as the export writes it.
    ws.get("Cells", 2, 3).get("Borders", 9).put("LineStyle", 1);
    // Index 9 is the bottom edge and weight 4 is Thick, as the checks below show. Line style and
    // weight are separate writes to one edge, and the other edges must keep None.
    ws.get("Cells", 2, 3).get("Borders", 9).put("Weight", 4);
    ws.get("Cells", 2, 3).get("Interior").put("ColorIndex", 15);
    ws.get("Cells", 2, 3).get("Font").put("Bold", true);
    const auto& header = styleAt(2, 3);
    EXPECT_EQ(header.borders[int(Edge::Bottom)].lineStyle, LineStyle::Continuous);
    EXPECT_EQ(header.borders[int(Edge::Bottom)].weight, writers::BorderWeight::Thick);
    EXPECT_EQ(header.borders[int(Edge::Top)].lineStyle, LineStyle::None);
    EXPECT_EQ(header.fillColorIndex, 15);
    EXPECT_EQ(surface::paletteColor(header.fillColorIndex), 0xC0C0C0u);
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(ws.get("Cells", 2, 3).get("Borders", 9).get("Weight").toInt(), 4);
    EXPECT_EQ(ws.get("Cells", 2, 3).get("Interior").get("ColorIndex").toInt(), 15);

    // Data cells: six font writes each, then the value; 100 cells share one style.
    for (int r = 3; r < 103; ++r) {
        ws.get("Cells", r, 3).get("Font").put("Size", 12);
        ws.get("Cells", r, 3).get("Font").put("Bold", false);
        ws.get("Cells", r, 3).get("Font").put("Italic", true);
        ws.get("Cells", r, 3).get("Font").put("Underline", false);
        // With the high bit set the number is not a plain color but a reference to a system color,
        // resolved when written: the style ends up holding 0.
        ws.get("Cells", r, 3).get("Font").put("Color", int32_t(0x80000008));  // window text
        ws.get("Cells", r, 3).get("Font").put("Name", "Courier New");
        ws.put("Cells", r, 3, "dato");
    }
    const auto& data = styleAt(50, 3);
    EXPECT_EQ(data.font.name, "Courier New");
    EXPECT_EQ(data.font.size, 12);
    EXPECT_TRUE(data.font.italic);
    EXPECT_FALSE(data.font.bold);
    EXPECT_EQ(data.font.color, 0u);
    // The first and last data rows went through the same writes, so they must end with the same
    // style number, not merely with equal styles.
    EXPECT_EQ(cell(3, 3).style, cell(102, 3).style);
    // The default style, four header writes and six font writes make at most 11 different styles
    // if equal ones are shared. Without sharing, the 100 rows would go far past 12.
    EXPECT_LE(book().styleCount(), 12u);
    EXPECT_EQ(ws.get("Cells", 50, 3).get("Font").get("Name").toString(), "Courier New");
}

TEST_F(ObjectModel, FontAndBorderValuesOutsideTheirRangeAreRefused) {
    Variant font = addBook().get("Cells", 1, 1).get("Font");
    font.put("Color", int32_t(0x0000FF));
    EXPECT_EQ(styleAt(1, 1).font.color, 0x0000FFu);
    font.put("Color", int32_t(0x8000000F));  // button face
    EXPECT_EQ(styleAt(1, 1).font.color, 0xC8D0D4u);
    // One value exceeds 24 bits, one names a system color that does not exist, -1 has every bit
    // set, and 1.5 is not a whole number.
    for (Variant bad :
         {Variant(int32_t(0x01000000)), Variant(int32_t(0x800000FF)), Variant(-1), Variant(1.5)})
        EXPECT_THROW(font.put("Color", bad), AutomationError) << bad.toString();
    EXPECT_THROW(font.put("Size", 0), AutomationError);
    EXPECT_THROW(font.put("Size", 410), AutomationError);
    // Neither refused size has left a trace: the font still has its default of 10.
    EXPECT_EQ(styleAt(1, 1).font.size, 10);
    Variant ws = app.get("ActiveSheet");
    // A wrong edge index fails as soon as the border is asked for, whereas a wrong line style or
    // color index fails when it is written.
    EXPECT_THROW(ws.get("Cells", 1, 1).get("Borders", 5), AutomationError);
    EXPECT_THROW(ws.get("Cells", 1, 1).get("Borders", 9).put("LineStyle", 7), AutomationError);
    EXPECT_THROW(ws.get("Cells", 1, 1).get("Interior").put("ColorIndex", 57), AutomationError);
    // This negative value is accepted, unlike 57 above, and leaves the fill index at 0.
    ws.get("Cells", 1, 1).get("Interior").put("ColorIndex", -4142);
    EXPECT_EQ(styleAt(1, 1).fillColorIndex, 0);
}

TEST_F(ObjectModel, HeldCellsAndFontsKeepTheirAddressWhileOthersAreReached) {
    Variant ws = addBook();
    Variant a = ws.get("Cells", 1, 1);
    Variant fontA = a.get("Font");
    Variant b = ws.get("Cells", 5, 6);
    Variant fontB = b.get("Font");
    EXPECT_EQ(a.get("Row").toInt(), 1);
    EXPECT_EQ(b.get("Column").toInt(), 6);
    // The write comes after F5 and its font were fetched. If objects shared one current address,
    // the bold would land in F5 and not in A1.
    fontA.put("Bold", true);
    EXPECT_TRUE(styleAt(1, 1).font.bold);
    EXPECT_FALSE(styleAt(5, 6).font.bold);
    EXPECT_EQ(a.get("Address").toString(), "$A$1");
}

TEST_F(ObjectModel, MemberNamesIgnoreCase) {
    Variant ws = addBook();
    // Case is ignored at each link of the chain: the indexed property, the object it returns and
    // the member written.
    ws.get("CELLS", 1, 1).get("font").put("bOLD", true);
    EXPECT_TRUE(styleAt(1, 1).font.bold);
    EXPECT_EQ(app.get("name").toString(), app.get("Name").toString());
}

}  // namespace
