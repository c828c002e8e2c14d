/*
 * Checks how a sheet's ranges, column widths, row heights, borders, panes and autofilter behave
 * when set through automation. Tests write through ws or the active window, then compare what
 * automation reads back with the sheet's stored cells and with the layout the workbook computes
 * from them. Two rules run through many of the cases: a refused write leaves the former value in
 * place, and formats on whole columns or rows are kept apart from the cells. Fitted sizes are
 * mostly checked by bounds or against each other, since they depend on measured text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app_fixture.h"
#include "spreadsheet/workbook.h"

using automation::AutomationError;
using automation::Variant;
using writers::CellArea;
using writers::Edge;
using writers::LineStyle;

namespace {

class SheetLayout : public testing_support::AppFixture {
  public:  // the tables of cases reach the sheet through the fixture
    // The base fixture is prepared first because addBook() comes from it. Each test then starts
    // with one workbook, its sheet held in ws.
    void SetUp() override {
        AppFixture::SetUp();
        ws = addBook();
    }
    spreadsheet::Workbook& book() { return model().workbook(0); }
    spreadsheet::Sheet& sheet() { return book().sheet(0); }
    // Asks the workbook for the style in effect at an address, so it also answers for cells that
    // are not stored and take their format from a column or row.
    const writers::CellStyle& styleAt(int r, int c) { return book().cellStyle(sheet(), r, c); }
    writers::SheetLayout layout() { return book().layout(0); }
    Variant range(const char* address) { return ws.get("Range", address); }
    Variant window() { return app.get("ActiveWindow"); }
    // Fits the whole column, so each value in it counts, and returns the new width in characters.
    double fittedWidth(const char* column) {
        ws.get("Columns", column).call("AutoFit");
        return ws.get("Columns", column).get("ColumnWidth").toDouble();
    }

    // Automation handle to the sheet under test. A test may point it at another sheet, but sheet()
    // and layout() stay with the first.
    Variant ws;
};

TEST_F(SheetLayout, MembersReadWhatWasWrittenAndRefuseValuesOutsideTheirRange) {
    struct Case {
        const char* what;
        // A function rather than a ready object, so that the range or window is fetched when its
        // case runs and not while the table is built.
        std::function<Variant(SheetLayout&)> object;
        const char* member;
        Variant good;
        std::vector<Variant> bad;
    };
    // The bad values lie just past the limits where there is one. A split must leave at least one
    // row or column on the other side, so its limit is one below the sheet's size: 1048576 is
    // refused for SplitRow. AutoFilterMode can be switched off by writing but not on.
    const Case cases[] = {
        {"column width",
         [](SheetLayout& t) { return t.ws.get("Columns", 3); },
         "ColumnWidth",
         Variant(20.5),
         {Variant(-1), Variant(255.5), Variant("ancho")}},
        {"width of a block",
         [](SheetLayout& t) { return t.range("B2:D9"); },
         "ColumnWidth",
         Variant(0),
         {Variant(256)}},
        {"row height",
         [](SheetLayout& t) { return t.ws.get("Rows", 2); },
         "RowHeight",
         Variant(30),
         {Variant(-0.5), Variant(409.25)}},
        {"scroll row",
         [](SheetLayout& t) { return t.window(); },
         "ScrollRow",
         Variant(5),
         {Variant(0), Variant(1048577)}},
        {"scroll column",
         [](SheetLayout& t) { return t.window(); },
         "ScrollColumn",
         Variant(3),
         {Variant(0), Variant(16385)}},
        {"split row",
         [](SheetLayout& t) { return t.window(); },
         "SplitRow",
         Variant(2),
         {Variant(-1), Variant(1048576)}},
        {"split column",
         [](SheetLayout& t) { return t.window(); },
         "SplitColumn",
         Variant(1),
         {Variant(-1), Variant(16384)}},
        {"freeze",
         [](SheetLayout& t) { return t.window(); },
         "FreezePanes",
         Variant(true),
         {Variant("quizá")}},
        {"filter mode",
         [](SheetLayout& t) { return t.ws; },
         "AutoFilterMode",
         Variant(false),
         {Variant(true)}},
    };
    for (const Case& c : cases) {
        Variant object = c.object(*this);
        object.put(c.member, c.good);
        EXPECT_EQ(object.get(c.member).toString(), c.good.toString()) << c.what;
        for (const Variant& bad : c.bad) {
            EXPECT_THROW(object.put(c.member, bad), AutomationError)
                << c.what << " " << bad.toString();
            // Reading again after each refusal shows that the good value was neither cleared nor
            // clamped.
            EXPECT_EQ(object.get(c.member).toString(), c.good.toString()) << c.what;
        }
    }
    // Column F and row 3 lie outside the blocks written above, so they still have the defaults.
    EXPECT_EQ(ws.get("Columns", 6).get("ColumnWidth").toDouble(), spreadsheet::kDefaultColumnWidth);
    EXPECT_EQ(ws.get("Rows", 3).get("RowHeight").toDouble(), 12.75);
    // Blocks whose columns or rows differ read Null.
    EXPECT_TRUE(ws.get("Columns", "C:E").get("ColumnWidth").isNull());
    // Columns C and D were left at 0 and E at the default; row 1 has its default height and row 2
    // has 30. Neither block has a single value to report.
    EXPECT_TRUE(ws.get("Rows", "1:2").get("RowHeight").isNull());

    // These cover row 0, the column after XFD, the row after the last, corners that lack a row or
    // column, and text with no address in it.
    for (const char* bad : {"A0", "XFE1", "A1:B", "1", "A", "B2:", "A1048577", ":", ""})
        EXPECT_THROW(ws.get("Range", bad), AutomationError) << bad;
    EXPECT_THROW(ws.get("Columns", 0), AutomationError);
    // Columns takes letters without rows and Rows takes numbers without columns; a cell address or
    // the other kind of block is refused.
    EXPECT_THROW(ws.get("Columns", "A1"), AutomationError);
    EXPECT_THROW(ws.get("Rows", 1048577), AutomationError);
    EXPECT_THROW(ws.get("Rows", "A:B"), AutomationError);
    // The cell belongs to a new workbook, and a range of this sheet cannot be built from another
    // sheet's cells.
    EXPECT_THROW(
        ws.get("Range", app.get("Workbooks").call("Add").get("ActiveSheet").get("Cells", 1, 1)),
        AutomationError);
}

TEST_F(SheetLayout, RangesOfManyCellsCountAndAddressAsTheClassicModel) {
    struct Case {
        std::function<Variant(SheetLayout&)> range;
        const char* address;
        double count;
    };
    // Count depends on how the range was obtained, not only on its area. C12:F62 has 4 columns by
    // 51 rows, 204 cells, and B:D counts cells too, but a range from Columns, Rows, EntireColumn
    // or EntireRow counts whole columns or rows: B2:D5 gives 3 through Columns and 4 through Rows.
    // An index into these is relative to the block, so its second column is C.
    const Case cases[] = {
        {[](SheetLayout& t) { return t.range("C12:F62"); }, "$C$12:$F$62", 204},
        {[](SheetLayout& t) { return t.range("f62:$c$12"); }, "$C$12:$F$62", 204},
        {[](SheetLayout& t) { return t.range("B7"); }, "$B$7", 1},
        {[](SheetLayout& t) { return t.range("B:D"); }, "$B:$D", 3.0 * 1048576},
        {[](SheetLayout& t) {
             // The corners come in reverse order, E4 then B2, and are sorted into B2:E4, 4 by 3
             // cells.
             return t.ws.get("Range", t.ws.get("Cells", 4, 5), t.ws.get("Cells", 2, 2));
         },
         "$B$2:$E$4", 12},
        {[](SheetLayout& t) { return t.ws.get("Range", "B2", t.range("D3:E9")); }, "$B$2:$E$9", 32},
        {[](SheetLayout& t) { return t.ws.get("Columns", 3); }, "$C:$C", 1},
        {[](SheetLayout& t) { return t.ws.get("Columns", "C:F"); }, "$C:$F", 4},
        {[](SheetLayout& t) { return t.ws.get("Rows", 3); }, "$3:$3", 1},
        {[](SheetLayout& t) { return t.range("B2:D4").get("EntireColumn"); }, "$B:$D", 3},
        {[](SheetLayout& t) { return t.range("B2:D4").get("EntireRow"); }, "$2:$4", 3},
        {[](SheetLayout& t) { return t.range("B2:D5").get("Columns"); }, "$B$2:$D$5", 3},
        {[](SheetLayout& t) { return t.range("B2:D5").get("Rows"); }, "$B$2:$D$5", 4},
        {[](SheetLayout& t) { return t.range("B2:D5").get("Columns", 2); }, "$C$2:$C$5", 1},
        {[](SheetLayout& t) { return t.range("B2:D5").get("Rows", 4); }, "$B$5:$D$5", 1},
    };
    for (const Case& c : cases) {
        Variant r = c.range(*this);
        EXPECT_EQ(r.get("Address").toString(), c.address);
        EXPECT_EQ(r.get("Count").toDouble(), c.count) << c.address;
    }
}

TEST_F(SheetLayout, FormatsOnABlockTakeOneStyleTransitionPerDistinctStyle) {
    ws.get("Cells", 5, 5).get("Font").put("Italic", true);  // a second style inside the block
    // The block is 10 columns by 10000 rows. Each write must map every old style to its new one
    // once, instead of making a style per cell.
    range("A1:J10000").get("Font").put("Bold", true);
    range("A1:J10000").get("Interior").put("ColorIndex", 6);
    EXPECT_LE(book().styleCount(), 6u);  // default, italic, and each with bold, then fill
    // A bounded block does store its cells, 100000 here, unlike formats on whole columns.
    EXPECT_EQ(sheet().cells().cellCount(), 100000u);
    EXPECT_TRUE(styleAt(10000, 10).font.bold);
    EXPECT_EQ(styleAt(1, 1).fillColorIndex, 6);
    // E5 was italic before, and bold is added to that style instead of replacing it.
    EXPECT_TRUE(styleAt(5, 5).font.italic && styleAt(5, 5).font.bold);
    EXPECT_FALSE(styleAt(10001, 1).font.bold);
    EXPECT_TRUE(range("A1:J10000").get("Font").get("Bold").toBool());
}

TEST_F(SheetLayout, BordersOfABlockAreItsOuterEdge) {
    struct Case {
        int edgeIndex;
        Edge edge;
        int row, col;  // a cell on that edge
        int innerRow, innerCol;
    };
    // Each case names a cell on the edge and its neighbor further in. Borders pile up as the loop
    // runs, so the neighbor is checked only for the edge just drawn: C2 already has a top line
    // when the right edge is tested.
    const Case cases[] = {
        {7, Edge::Left, 3, 2, 3, 3},
        {8, Edge::Top, 2, 3, 3, 3},
        {9, Edge::Bottom, 4, 4, 3, 4},
        {10, Edge::Right, 2, 4, 2, 3},
    };
    for (const Case& c : cases) {
        range("B2:D4").get("Borders", c.edgeIndex).put("LineStyle", 1);
        EXPECT_EQ(styleAt(c.row, c.col).borders[int(c.edge)].lineStyle, LineStyle::Continuous)
            << c.edgeIndex;
        EXPECT_EQ(styleAt(c.innerRow, c.innerCol).borders[int(c.edge)].lineStyle, LineStyle::None)
            << c.edgeIndex;
    }
    EXPECT_EQ(range("B2:D4").get("Borders", 9).get("LineStyle").toInt(), 1);
}

TEST_F(SheetLayout, ValueFillsABlockAndCannotBeReadFromMany) {
    range("A1:C3").put("Value", 7);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(sheet().cells().view(r, c).number, 7);
    EXPECT_EQ(sheet().cells().cellCount(), 9u);
    // A block gives no array of values; reading is refused even though all nine cells hold 7.
    EXPECT_THROW(range("A1:C3").get("Value"), AutomationError);
    // One column has a Count of 1 but many cells, so the refusal must go by cells and not by
    // Count.
    EXPECT_THROW(ws.get("Columns", 1).get("Value"), AutomationError);
    EXPECT_EQ(range("B2").get("Value").toInt(), 7);
    ws.get("Range", "A1:B1").put("", "x");  // the default member
    EXPECT_EQ(sheet().cells().view(1, 2).text, "x");
}

TEST_F(SheetLayout, WholeColumnAndRowFormatsAreNotExpandedIntoCells) {
    ws.put("Cells", 1, 2, "antes");
    ws.get("Columns", "B:C").get("Font").put("Bold", true);
    ws.get("Rows", 4).get("Interior").put("ColorIndex", 3);
    ws.get("Columns", 5).get("Borders", 7).put("LineStyle", 1);
    // Only the text in B1 is stored. Two whole columns, a row and a border have been formatted
    // without adding a cell.
    EXPECT_EQ(sheet().cells().cellCount(), 1u);
    EXPECT_TRUE(styleAt(1, 2).font.bold);       // the stored cell
    EXPECT_TRUE(styleAt(900000, 3).font.bold);  // any other of the columns
    EXPECT_FALSE(styleAt(1, 4).font.bold);
    EXPECT_EQ(styleAt(4, 10000).fillColorIndex, 3);
    ws.put("Cells", 7, 3, "después");  // a new cell starts with its column's format
    EXPECT_TRUE(book().style(sheet().cells().view(7, 3).style).font.bold);

    const auto l = layout();
    // B and C share one format and merge into a single run, and E with its left border forms the
    // second. A format alone does not mark a width as set.
    ASSERT_EQ(l.columns.size(), 2u);
    EXPECT_EQ(l.columns[0].first, 2u);
    EXPECT_EQ(l.columns[0].last, 3u);
    EXPECT_FALSE(l.columns[0].widthSet);
    EXPECT_TRUE(book().style(l.columns[0].style).font.bold);
    EXPECT_EQ(book().style(l.columns[1].style).borders[int(Edge::Left)].lineStyle,
              LineStyle::Continuous);
    // Row 4 is listed for its fill. Rows 1 and 7 hold text but need no entry, since they have
    // neither a format nor a height of their own.
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_EQ(l.rows[0].row, 4u);
    EXPECT_EQ(book().style(l.rows[0].style).fillColorIndex, 3);
}

TEST_F(SheetLayout, AutoFitSizesColumnsToTheirTextInItsFontAndFormat) {
    // Writes to row 2, inside the block fitted later. Font name, size and bold are all set, so the
    // columns differ only in what each call changes.
    auto put = [this](int col, const Variant& value, const char* font = "Arial", double size = 10,
                      bool bold = false) {
        ws.put("Cells", 2, col, value);
        ws.get("Cells", 2, col).get("Font").put("Name", font);
        ws.get("Cells", 2, col).get("Font").put("Size", size);
        ws.get("Cells", 2, col).get("Font").put("Bold", bold);
    };
    put(1, "00000000000000000000");  // 20 digits: 20 characters and the padding
    put(2, "Ejemplo");
    put(3, "Ejemplo", "Arial", 10, true);
    put(4, "Ejemplo", "Arial", 18);
    put(5, 1234567.5);  // shows 1234567,5
    put(6, "1234567,5");
    put(7, Variant::date(automation::dateSerial(2024, 12, 31)));
    put(8, "31/12/2024");
    put(9, "Ejemplo", "Courier New");
    ws.put("Cells", 1, 2, "un título mucho más largo que los datos");
    // Fitting goes through Columns because a plain block refuses AutoFit, as the end of the test
    // checks. Only rows 2 and 3 are measured.
    range("A2:J3").get("Columns").call("AutoFit");

    auto width = [this](int col) { return ws.get("Columns", col).get("ColumnWidth").toDouble(); };
    EXPECT_GE(width(1), 20.0);
    EXPECT_LE(width(1), 23.0);
    EXPECT_GT(width(2), 5.0);
    EXPECT_LT(width(2), 8.5);  // the title in row 1 is outside the fitted block
    EXPECT_GT(width(3), width(2));
    // The size ratio is 18/10 = 1.8; the looser 1.6 leaves room for the part of the width that is
    // not text.
    EXPECT_GT(width(4), 1.6 * width(2));
    // Numbers and dates are measured as displayed, so they must be exactly as wide as the same
    // characters stored as text.
    EXPECT_EQ(width(5), width(6));
    EXPECT_EQ(width(7), width(8));
    EXPECT_GT(width(9), width(2));                           // a monospaced font
    EXPECT_EQ(width(10), spreadsheet::kDefaultColumnWidth);  // no values
    EXPECT_TRUE(sheet().columnWidthSet(2));
    // Column J had nothing to measure, so it keeps the default and is not recorded as having a
    // width of its own.
    EXPECT_FALSE(sheet().columnWidthSet(10));

    EXPECT_GT(fittedWidth("B"), 30.0);  // whole columns see the title
    EXPECT_THROW(range("A1:B2").call("AutoFit"), AutomationError);
}

// Fitting a header cell of the autofilter leaves room for its drop-down button, which covered
// the end of the header's text; a column whose data is wider keeps the data's width.
TEST_F(SheetLayout, AutoFitLeavesRoomForTheFilterButtonBesideTheHeader) {
    ws.put("Cells", 1, 1, "Provincia");
    ws.put("Cells", 1, 2, "NIF");
    for (int r = 2; r <= 4; ++r) {
        ws.put("Cells", r, 1, "Sur");
        ws.put("Cells", r, 2, "un dato mucho más largo que su cabecera");
    }
    // Both widths are taken before the filter exists and serve as the reference for the checks
    // below.
    const double header = fittedWidth("A"), data = fittedWidth("B");
    range("A1:B4").call("AutoFilter");
    // The viewer's button: 16 pixels, in 7-pixel digits of the default font (Arial 10).
    EXPECT_NEAR(fittedWidth("A"), header + 16 / 7.0, 0.011);
    EXPECT_EQ(fittedWidth("B"), data);
    // Below the header row, or without the filter, the text alone counts again.
    range("A1:B4").call("AutoFilter");
    // The second AutoFilter call on the range switched the filter off, so the button's room must
    // vanish again.
    EXPECT_EQ(fittedWidth("A"), header);
    // The header row is now row 2. "Sur" with a button beside it is still narrower than
    // "Provincia", which stands above the filter and gets no extra room.
    range("A2:B4").call("AutoFilter");
    EXPECT_EQ(fittedWidth("A"), header);
}

TEST_F(SheetLayout, RowHeightFollowsTheLargestFontUnlessSet) {
    ws.put("Cells", 1, 1, "Título");
    ws.get("Cells", 1, 1).get("Font").put("Size", 18);
    ws.put("Cells", 1, 2, "dato");
    // The height follows the 18-point title, not the smaller text beside it. The bounds leave room
    // for the font's line spacing.
    const double tall = ws.get("Rows", 1).get("RowHeight").toDouble();
    EXPECT_GT(tall, 20.0);
    EXPECT_LT(tall, 26.0);
    EXPECT_EQ(ws.get("Rows", 2).get("RowHeight").toDouble(), 12.75);

    auto l = layout();
    EXPECT_EQ(l.defaultRowHeight, 12.75);
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_EQ(l.rows[0].height, tall);
    // A height derived from fonts is still listed in the layout, but must not be marked as chosen
    // by the user.
    EXPECT_FALSE(l.rows[0].heightSet);

    ws.get("Rows", 1).put("RowHeight", 15);
    // A 30-point font would need far more than 15, so this shows that an explicit height is no
    // longer recomputed.
    ws.get("Cells", 1, 2).get("Font").put("Size", 30);
    EXPECT_EQ(ws.get("Rows", 1).get("RowHeight").toDouble(), 15.0);
    l = layout();
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_TRUE(l.rows[0].heightSet);
    // AutoFit drops the explicit height and returns the row to following its fonts. It now exceeds
    // the earlier height because of the 30-point cell.
    ws.get("Rows", 1).call("AutoFit");
    EXPECT_GT(ws.get("Rows", 1).get("RowHeight").toDouble(), tall);
    EXPECT_FALSE(layout().rows[0].heightSet);
}

TEST_F(SheetLayout, FreezePanesFreezesAtTheSplitOrAboveAndLeftOfTheActiveCell) {
    // From a split, counted from the first visible row.
    window().put("ScrollRow", 1);
    window().put("ScrollColumn", 1);
    // Only a row split is given, so rows 1 to 3 freeze and no column does, whatever cell is
    // active.
    window().put("SplitRow", 3);
    window().put("FreezePanes", true);
    auto l = layout();
    EXPECT_EQ(l.frozenRows, 3u);
    EXPECT_EQ(l.frozenCols, 0u);
    EXPECT_TRUE(window().get("FreezePanes").toBool());
    window().put("FreezePanes", false);
    EXPECT_EQ(layout().frozenRows, 0u);

    // From the active cell of another sheet, scrolled down.
    app.get("ActiveWorkbook").get("Sheets", 2).call("Activate");
    window().put("ScrollRow", 2);
    ws = app.get("ActiveSheet");
    ws.get("Cells", 6, 3).call("Select");
    // No split is set on this sheet, so the active cell C6 decides. Rows 2 to 5 are visible above
    // it, giving 4, and columns A and B lie to its left, giving 2.
    window().put("FreezePanes", true);
    EXPECT_EQ(window().get("SplitRow").toInt(), 4);
    EXPECT_EQ(window().get("SplitColumn").toInt(), 2);
    l = book().layout(1);
    EXPECT_EQ(l.topRow, 2u);
    EXPECT_EQ(l.frozenRows, 4u);
    EXPECT_EQ(l.frozenCols, 2u);
    EXPECT_EQ(book().layout(0).frozenRows, 0u);  // each sheet has its own panes
}

TEST_F(SheetLayout, AutoFilterTurnsOnAndOff) {
    for (int r = 2; r <= 10; ++r)
        for (int c = 1; c <= 3; ++c) ws.put("Cells", r, c, r * 10 + c);
    EXPECT_FALSE(ws.get("AutoFilterMode").toBool());
    range("A2:C10").call("AutoFilter");
    EXPECT_TRUE(ws.get("AutoFilterMode").toBool());
    EXPECT_EQ(layout().autoFilter, (CellArea{2, 1, 10, 3}));
    // The same call on a filtered range removes the filter, so calling it twice restores the first
    // state.
    range("A2:C10").call("AutoFilter");
    EXPECT_FALSE(ws.get("AutoFilterMode").toBool());
    EXPECT_FALSE(layout().autoFilter.has_value());

    ws.get("Cells", 5, 2).call("AutoFilter");  // one cell: the block of data around it
    EXPECT_EQ(layout().autoFilter, (CellArea{2, 1, 10, 3}));
    ws.put("AutoFilterMode", false);
    EXPECT_FALSE(layout().autoFilter.has_value());
    // The used part starts at row 1 although the data begins in row 2, and ends at the last used
    // row, which gives A1:B10.
    ws.get("Columns", "A:B").call("AutoFilter");  // whole columns: their used part
    EXPECT_EQ(layout().autoFilter, (CellArea{1, 1, 10, 2}));
    ws.put("AutoFilterMode", false);

    // T20 is empty with no data around it, so there is no block to filter; the call fails and the
    // mode stays off.
    EXPECT_THROW(ws.get("Cells", 20, 20).call("AutoFilter"), AutomationError);
    EXPECT_FALSE(ws.get("AutoFilterMode").toBool());
}

}  // namespace
