/*
 * Exports small tables into the in-process spreadsheet, with the worksheet limit lowered to ten
 * rows so that a few records already overflow it. With eoContinueSheets set, the tests follow the
 * records from sheet to sheet and check the names, head lines, layout and progress. Without it,
 * they check when the export is refused. The fixture's table numbers its records from 1, so the
 * value in a cell shows which record landed there, and the cells are read back through the
 * component's own workbook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/dates.h"
#include "exceldatos/ExcelDatos.h"
#include "memory_dataset.h"
#include "recording_ui.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"
#include "spreadsheet/workbook.h"

using namespace exceldatos;
using automation::Variant;

namespace {

// Records N = 1, 2... with the text "rN", exported into the in-process spreadsheet with a
// worksheet that ends at row 10.
class ContinuedSheets : public ::testing::Test {
  protected:
    // Can be called again between exports: it replaces the table, hands the new one to the
    // component and reloads the fields from it. Three records give 1 "r1", 2 "r2" and 3 "r3".
    void SetUpTable(int records) {
        std::vector<std::vector<Variant>> rows;
        for (int n = 1; n <= records; ++n)
            rows.push_back({Variant(n), Variant("r" + std::to_string(n))});
        table = std::make_unique<testing_support::MemoryDataSet>(
            std::vector<data::TFieldDef>{{"N", data::ftInteger, 9, 0},
                                         {"TEXTO", data::ftString, 10, 0}},
            std::move(rows));
        table->Open();
        ed->SetTable(table.get());
        ed->LoadFields();
    }
    ContinuedSheets() {
        spreadsheet::registerApplication();
        // Answers the question about unsaved workbooks, so that closing one with exported data
        // does not wait for a user.
        spreadsheet::setSavePrompt(
            [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
        ed = std::make_unique<TExceldatos>();
        ed->SetUi(std::make_unique<testing_support::RecordingUi>(ui));
        ed->SetMaxRows(10);
    }
    // The prompt is set through a free function and does not belong to the fixture, so it has to
    // be taken back or later tests would inherit it.
    ~ContinuedSheets() override { spreadsheet::setSavePrompt({}); }

    // Looks in the workbook of the current connection, so it can be used only while the component
    // is connected.
    Variant sheet(const std::string& name) const {
        Variant n(name);
        return ed->WorkBook().get("Worksheets", n);
    }
    // Row comes before column and both count from 1, while the start cell is given as x, the
    // column, then y, the row.
    static Variant value(const Variant& sheet, int row, int col) {
        return sheet.get("Cells", row, col).get("Value");
    }
    std::vector<std::string> sheetNames() const {
        std::vector<std::string> names;
        const int n = ed->WorkBook().get("Worksheets").get("Count").toInt();
        for (int i = 1; i <= n; ++i)
            names.push_back(ed->WorkBook().get("Worksheets", i).get("Name").toString());
        return names;
    }

    std::unique_ptr<testing_support::MemoryDataSet> table;
    std::vector<std::string> ui;
    std::unique_ptr<TExceldatos> ed;
};

// Each worksheet repeats the head lines the options ask for from the start cell, and the
// records go on from where the last worksheet left them, each once, in order.
TEST_F(ContinuedSheets, HeadLinesRepeatAndRecordsGoOnInOrder) {
    struct Case {
        const char* what;
        TExcelOpc options;
        std::string condition;
        int x, y;
        int records;
        std::vector<int> perSheet;
    };
    const TExcelOpc all = TExcelOpc(eoTitle) | eoCondition | eoTitleBar;
    // From row 1 with title and header, data takes rows 3 to 10, so 25 records split as 8, 8, 8
    // and 1. From C2 with three head lines it takes rows 5 to 10, so 13 split as 6, 6 and 1. The
    // title's row is left free even without a title: with no head lines data starts at row 2, nine
    // rows fit, and 10 records split as 9 and 1.
    const Case cases[] = {
        {"title, header", TExcelOpc(eoTitle) | eoTitleBar, "", 1, 1, 25, {8, 8, 8, 1}},
        {"title, condition, header from C2", all, "Condición", 3, 2, 13, {6, 6, 1}},
        {"a sheet filled exactly leaves no empty one", TExcelOpc(eoTitleBar), "", 1, 1, 16, {8, 8}},
        {"an option without its text", all, "", 1, 1, 9, {8, 1}},
        {"no head lines", TExcelOpc(), "", 2, 1, 10, {9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpTable(c.records);
        // Drops the workbook of the case before. Export connects again by itself, so the name
        // "Datos" is free for each case.
        ed->SetConnected(false);
        ed->SetOptions(c.options | eoContinueSheets);
        ed->SetTitle("Listado");
        ed->SetCondition(c.condition);
        ed->Start()->SetX(c.x);
        ed->Start()->SetY(c.y);
        ui.clear();
        ed->Export("Datos");
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();

        std::vector<std::string> names{"Datos"};
        for (size_t i = 2; i <= c.perSheet.size(); ++i)
            names.push_back("Datos (" + std::to_string(i) + ")");
        ASSERT_EQ(ed->WrittenSheets(), names);
        const bool title = c.options & eoTitle;
        // The condition line takes up a row only when it has text; the option alone does not
        // reserve one.
        const bool condition = (c.options & eoCondition) && !c.condition.empty();
        const bool header = c.options & eoTitleBar;
        // The 1 is the title's row, counted whether or not a title was asked for; the two flags
        // add 0 or 1. For the case from C2 this is 2 + 1 + 1 + 1 = 5.
        const int firstData = c.y + 1 + condition + header;
        // Runs on across the sheets without a reset, so a record lost or written twice at a sheet
        // break shows up as a wrong number.
        int next = 1;
        for (size_t s = 0; s < names.size(); ++s) {
            SCOPED_TRACE(names[s]);
            const Variant ws = sheet(names[s]);
            EXPECT_EQ(value(ws, c.y, c.x).toString(), title ? "Listado" : "");
            if (condition) {
                EXPECT_EQ(value(ws, c.y + 1, c.x).toString(), c.condition);
            }
            if (header) {
                EXPECT_EQ(value(ws, firstData - 1, c.x).toString(), "N");
                EXPECT_EQ(value(ws, firstData - 1, c.x + 1).toString(), "TEXTO");
            }
            for (int r = firstData; r < firstData + c.perSheet[s]; ++r, ++next) {
                EXPECT_EQ(value(ws, r, c.x).toInt(), next) << r;
                EXPECT_EQ(value(ws, r, c.x + 1).toString(), "r" + std::to_string(next)) << r;
            }
            // The row after the last record must be empty; on a full sheet that is row 11, already
            // past the limit.
            EXPECT_TRUE(value(ws, firstData + c.perSheet[s], c.x).isEmpty());
            EXPECT_TRUE(value(ws, 11, c.x).isEmpty()) << "nothing past the last row";
        }
        EXPECT_EQ(next, c.records + 1);
        EXPECT_EQ(ed->SheetName(), names.back());
        EXPECT_EQ(ed->WorkSheet().get("Name").toString(), names.back());
        // The current cell ends below the last record, back in the start column. In the first case
        // the last sheet holds one record in row 3, so it is row 4.
        EXPECT_EQ(ed->CurrentCell()->Y(), firstData + c.perSheet.back());
        EXPECT_EQ(ed->CurrentCell()->X(), c.x);
        // One bar over every record.
        EXPECT_EQ(ui.back(), "progress hide");
        // The last position is the total, 25 in the first case, and not the single record of the
        // last sheet.
        EXPECT_EQ(ui.at(ui.size() - 2), "progress position " + std::to_string(c.records));
    }
}

// The continued sheets follow the first's name, cut to 31 characters (never inside a pair of
// UTF-16 halves) and unlike any sheet of the workbook, in any case.
TEST_F(ContinuedSheets, NamesAreCutAndUnique) {
    const std::string long31 = "Clientes de todas las provincia";                // 31 characters
    // The smiley takes two UTF-16 units, the 27th and 28th, so this name has 26 + 2 + 2 = 30.
    const std::string emoji = std::string(26, 'a') + "\xF0\x9F\x98\x80" + "bb";  // 30 UTF-16
    struct Case {
        std::string first;
        std::vector<std::string> existing;
        std::vector<std::string> continued;
    };
    // The suffix " (2)" takes 4 of the 31 characters and leaves 27 for the name. In the emoji name
    // a cut at 27 would split the pair, so it falls back to 26. For "X" the existing "x (2)"
    // counts as taken despite its case, and numbering goes on at 3.
    const Case cases[] = {
        {long31, {}, {"Clientes de todas las provi (2)", "Clientes de todas las provi (3)"}},
        {"X", {"x (2)"}, {"X (3)", "X (4)"}},
        {emoji, {}, {std::string(26, 'a') + " (2)", std::string(26, 'a') + " (3)"}},
    };
    SetUpTable(20);  // header and title: 8 records a sheet
    ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar | eoContinueSheets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ed->SetConnected(false);
        ed->SetConnected(true);
        // Noted before sheets are added, so that the export can be sent back to the sheet the
        // connection opened on and not to an added one.
        const std::string target = ed->SheetName();
        for (const std::string& name : c.existing)
            ed->WorkBook().get("Worksheets").call("Add").put("Name", name);
        ed->SelectSheet(target);
        ed->Export(c.first);
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
        std::vector<std::string> written{c.first};
        written.insert(written.end(), c.continued.begin(), c.continued.end());
        EXPECT_EQ(ed->WrittenSheets(), written);
        // Each continued sheet right after the one before.
        std::vector<std::string> names = sheetNames();
        auto at = std::find(names.begin(), names.end(), c.first);
        ASSERT_NE(at, names.end());
        // With 20 records split as 8, 8 and 4 there are exactly three sheets to compare, starting
        // at the first.
        EXPECT_EQ(std::vector<std::string>(at, at + 3), written);
    }
}

// The layout options and the typed columns' formats are on every sheet written; the header
// cells repeat what the handler left, which is asked once per field.
TEST_F(ContinuedSheets, LayoutOnEverySheetAndTheHeaderAsTheHandlerLeftIt) {
    std::vector<std::vector<Variant>> rows;
    // The half day gives each value a time of noon, so the column holds more than plain dates.
    for (int n = 1; n <= 12; ++n) rows.push_back({Variant(n), Variant::date(45000.5 + n)});
    table = std::make_unique<testing_support::MemoryDataSet>(
        std::vector<data::TFieldDef>{{"N", data::ftInteger, 9, 0},
                                     {"MOMENTO", data::ftDateTime, 8, 0}},
        std::move(rows));
    table->Open();
    ed->SetTable(table.get());
    ed->LoadFields();
    int asked = 0;
    // The value arrives holding the field's own name, so MOMENTO, which the handler leaves alone,
    // appears unchanged. Two fields on two sheets still give two calls, because the second header
    // reuses the first one's texts.
    ed->OnExportTitleBarField = [&](QObject*, const std::string& field, Variant& v, bool&) {
        ++asked;
        if (field == "N") v = Variant("Número");
    };
    ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar | eoAutoFit | eoFreezeHeader | eoAutoFilter |
                   eoTypedValues | eoContinueSheets);
    ed->Export("Datos");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
    ASSERT_EQ(ed->WrittenSheets(), (std::vector<std::string>{"Datos", "Datos (2)"}));
    EXPECT_EQ(asked, 2);

    // The application runs in the same process, so its automation object can be cast to the real
    // class to reach the layout state directly.
    spreadsheet::Application& app =
        static_cast<spreadsheet::Application&>(*ed->ExcelApp().toObject());
    spreadsheet::Workbook& book = *app.activeWorkbook();
    // Title and header take rows 1 and 2 and data starts at 3, so 8 records end at row 10 and 4
    // end at row 6.
    const int lastData[] = {10, 6};  // 8 records, then 4
    for (int s = 0; s < 2; ++s) {
        const std::string name = ed->WrittenSheets()[s];
        SCOPED_TRACE(name);
        const spreadsheet::Sheet& sh = book.sheet(book.findSheet(name));
        EXPECT_TRUE(sh.window().frozen);
        EXPECT_EQ(sh.window().splitRow, 2);
        ASSERT_TRUE(sh.autoFilter().has_value());
        // The filter starts at the header in row 2, leaving out the title above it, and ends at
        // the last record of its own sheet.
        EXPECT_EQ(sh.autoFilter()->firstRow, 2u);
        EXPECT_EQ(sh.autoFilter()->lastRow, static_cast<uint32_t>(lastData[s]));
        EXPECT_EQ(sh.autoFilter()->lastCol, 2u);
        EXPECT_TRUE(sh.columnWidthSet(2));
        const Variant ws = sheet(name);
        EXPECT_EQ(value(ws, 2, 1).toString(), "Número");
        EXPECT_EQ(value(ws, 2, 2).toString(), "MOMENTO");
        EXPECT_EQ(ws.get("Cells", 3, 2).get("NumberFormat").toString(),
                  automation::kDateTimeFormat);
    }
    EXPECT_EQ(book.sheet(book.activeSheet()).name(), "Datos (2)");
}

// Without the option, records that cannot fit are refused before anything is written, unless a
// handler may skip records: the run then fails only at the limit, or succeeds when the records
// it lets through fit.
TEST_F(ContinuedSheets, WithoutTheOptionTheCountIsCheckedFirst) {
    SetUpTable(20);
    ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar);
    // 2 head lines and 20 records need 22 rows where 10 exist. The check comes before the sheet is
    // even renamed, so its name and cells are untouched.
    ed->Export("Datos");
    EXPECT_EQ(ed->LastMessage(), "Los registros no caben en la hoja");
    EXPECT_EQ(ed->LastError(),
              "20 records and 2 head lines from row 1 need the rows down to 22, but a worksheet "
              "ends at row 10; the option eoContinueSheets goes on in new worksheets");
    EXPECT_TRUE(ed->WrittenSheets().empty());
    EXPECT_NE(ed->WorkSheet().get("Name").toString(), "Datos");
    EXPECT_TRUE(value(ed->WorkSheet(), 1, 1).isEmpty());
    EXPECT_TRUE(value(ed->WorkSheet(), 2, 1).isEmpty());

    // With this handler set the number of records to write is not known beforehand, so the export
    // has to start. Only odd records pass: 1, 3 and so on to 15 fill rows 3 to 10, and record 17
    // is the first without a row.
    ed->OnNewRecordBeforeExport = [](QObject*, data::TDataSet* t, bool& cancel) {
        cancel = t->RecNo() % 2 == 0;
    };
    ed->Export("Datos");
    EXPECT_EQ(ed->LastError(),
              "Record 17: the worksheet 'Datos' ends at row 10; the option eoContinueSheets goes "
              "on in new worksheets");
    EXPECT_EQ(value(ed->WorkSheet(), 10, 1).toInt(), 15);

    // Records 1 to 8 fill rows 3 to 10 exactly and the other twelve are skipped, so the limit is
    // reached but not passed and LastError is empty again.
    ed->OnNewRecordBeforeExport = [](QObject*, data::TDataSet* t, bool& cancel) {
        cancel = t->RecNo() > 8;
    };
    ed->Export("Datos");
    EXPECT_TRUE(ed->LastError().empty()) << ed->LastError();
    EXPECT_EQ(ed->WrittenSheets(), std::vector<std::string>{"Datos"});
}

}  // namespace
