/*
 * Drives the exporter against a recording spreadsheet and an in-memory dataset, then compares the
 * cells written, the journal of automation calls and the lines sent to the user interface. The
 * fixture supplies a two-record table and two chosen fields; a test changes options, handlers or
 * the table, calls Export, and reads the traces left behind. Cells, journal and interface lines
 * pile up over a test, so tests that export more than once clear what they compare again. The last
 * part checks the console interface alone, by reading back what it printed to a temporary file.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "component_fixture.h"
#include "exceldatos/console_export_ui.h"
#include "memory_dataset.h"

using namespace exceldatos;
using automation::Variant;
using testing_support::ComponentTest;
using testing_support::MemoryDataSet;
using Lines = std::vector<std::string>;
using Cells = std::map<std::pair<int, int>, std::string>;

namespace {

// NIF (text), EDAD (integer), SALDO (float), ALTA (date), NOMBRE (text).
std::unique_ptr<MemoryDataSet> Clientes(std::vector<std::vector<Variant>> rows) {
    // The order of these definitions is the column order of an export, whatever order the fields
    // are chosen in. Each row passed in must list its values in this same order.
    auto t = std::make_unique<MemoryDataSet>(
        std::vector<data::TFieldDef>{{"NIF", data::ftString, 9, 0},
                                     {"EDAD", data::ftInteger, 3, 0},
                                     {"SALDO", data::ftFloat, 10, 2},
                                     {"ALTA", data::ftDate, 8, 0},
                                     {"NOMBRE", data::ftString, 20, 0}},
        std::move(rows));
    t->Open();
    return t;
}

// SALDO and ALTA are fixed at 1.5 and day 45000, so a test varies just the three fields it
// compares. Tests that need nulls or ill-typed values build the row by hand instead.
std::vector<Variant> Row(const char* nif, int edad, const char* nombre) {
    return {Variant(nif), Variant(edad), Variant(1.5), Variant::date(45000), Variant(nombre)};
}

// Starting point of the Export tests: records 1A and 2B, fields NIF and NOMBRE, the active sheet
// as target. Options, title and start cell keep the component's defaults unless a test sets them.
class Export : public ComponentTest {
  protected:
    Export() {
        table = Clientes({Row("1A", 30, "Ana"), Row("2B", 40, "Luis")});
        ed->SetTable(table.get());
        // Lower case selects the NIF column all the same, because names are matched without regard
        // to case.
        ed->Fields().Add("nif");
        ed->Fields().Add("NOMBRE");
        ed->SetFormaAper(xoActiveSheet);
    }

    // The cells written to the first sheet, each shown as its text ("<empty>" for Empty).
    Cells written() {
        // Keys are (row, column), the reverse of the X, Y order of Start and CurrentCell. An Empty
        // value shows as "<empty>" and an empty text as "", so the two can't be confused in a
        // comparison. A sheet with nothing written gives an empty map.
        Cells out;
        for (const auto& [rc, v] : excel.cells["sheet1.1"])
            out[rc] = v.isEmpty() ? "<empty>" : v.toString();
        return out;
    }

    // Owns the dataset while the component is handed a bare pointer. Assigning a new dataset here
    // destroys the old one, so SetTable must follow before the next Export.
    std::unique_ptr<MemoryDataSet> table;
};

// X is the column and Y the row, so the block starts at row 3, column 2. Title, condition and
// header take rows 3, 4 and 5, and the two records rows 6 and 7.
TEST_F(Export, LayoutWithAllOptions) {
    ed->Start()->SetX(2);
    ed->Start()->SetY(3);
    ed->SetOptions(TExcelOpc(eoTitle) | eoCondition | eoTitleBar);
    // The blanks and the line break around the title are stripped before it reaches the cell.
    ed->SetTitle("  Clientes\n");
    ed->SetCondition("Todos");
    ed->Export("");
    EXPECT_EQ(written(), (Cells{{{3, 2}, "Clientes"},
                                {{4, 2}, "Todos"},
                                {{5, 2}, "NIF"},
                                {{5, 3}, "NOMBRE"},
                                {{6, 2}, "1A"},
                                {{6, 3}, "Ana"},
                                {{7, 2}, "2B"},
                                {{7, 3}, "Luis"}}));
    // The window is shown before the maximum is known; the maximum is the record count, and the
    // position then moves once per record.
    EXPECT_EQ(ui, (Lines{"progress min 0", "progress position 0", "progress show", "progress max 2",
                         "progress position 1", "progress position 2", "progress hide"}));
    // After the run the current cell is back in the start column, on the row below the last
    // record: 7 + 1 = 8.
    EXPECT_EQ((std::pair{ed->CurrentCell()->X(), ed->CurrentCell()->Y()}), (std::pair{2, 8}));
    EXPECT_TRUE(ed->Connected());
    EXPECT_TRUE(ed->LastError().empty());
    EXPECT_FALSE(table->ControlsDisabled());
}

// The title row is reserved even without eoTitle, so records never start above row 2 here. The
// condition takes a row only when its option is set and its text isn't empty: "  " counts as text
// and is written trimmed, as "", while "" takes no row at all.
TEST_F(Export, OptionsDecideTheHeadRows) {
    struct Case {
        const char* name;
        TExcelOpc options;
        std::string title, condition;
        Cells cells;
    } cases[] = {
        {"none",
         TExcelOpc(),
         "T",
         "C",
         {{{2, 1}, "1A"}, {{2, 2}, "Ana"}, {{3, 1}, "2B"}, {{3, 2}, "Luis"}}},
        {"empty title",
         TExcelOpc(eoTitle),
         "",
         "",
         {{{1, 1}, ""}, {{2, 1}, "1A"}, {{2, 2}, "Ana"}, {{3, 1}, "2B"}, {{3, 2}, "Luis"}}},
        {"blank condition, no title",
         TExcelOpc(eoCondition),
         "T",
         "  ",
         {{{2, 1}, ""}, {{3, 1}, "1A"}, {{3, 2}, "Ana"}, {{4, 1}, "2B"}, {{4, 2}, "Luis"}}},
        {"empty condition",
         TExcelOpc(eoCondition),
         "T",
         "",
         {{{2, 1}, "1A"}, {{2, 2}, "Ana"}, {{3, 1}, "2B"}, {{3, 2}, "Luis"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cells from the previous case would otherwise remain and show up in this one's
        // comparison.
        excel.cells.clear();
        ed->Start()->SetX(1);
        ed->Start()->SetY(1);
        ed->SetOptions(c.options);
        ed->SetTitle(c.title);
        ed->SetCondition(c.condition);
        ed->Export("");
        EXPECT_EQ(written(), c.cells);
    }
}

// Title and condition get five font writes without the face name; header cells a thick bottom
// border, grey fill and bold; data cells six font writes with the face name, before the value.
TEST_F(Export, CellFormatting) {
    // One field and one record give exactly one title, one header and one data cell, so the whole
    // formatting sequence can be listed.
    ed->Fields().Clear();
    ed->Fields().Add("EDAD");
    ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar);
    ed->SetTitle("T");
    // Bold is left out of the set, and the export must write that as an explicit Bold(False)
    // instead of skipping it.
    ed->FontTitle()->SetStyle(forms::fsItalic | forms::fsUnderline);
    // Colours are passed on as plain numbers: 0x808000 is 8421376 and, for the data font below,
    // 0x112233 is 1122867.
    ed->FontTitle()->SetColor(0x808000);
    ed->Font()->SetName("Courier");
    ed->Font()->SetSize(10);
    ed->Font()->SetStyle(forms::fsBold);
    ed->Font()->SetColor(0x112233);
    table = Clientes({Row("1A", 30, "Ana")});
    ed->SetTable(table.get());
    ed->Export("");
    // An empty name passed to Export writes the sheet's present name, Hoja1, back to it before the
    // first cell.
    EXPECT_EQ(excel.calls("sheet1.1: put"),
              (Lines{"sheet1.1: put Name(Hoja1)", "sheet1.1: put Cells(1, 1, T)",
                     "sheet1.1: put Cells(2, 1, EDAD)", "sheet1.1: put Cells(3, 1, 30)"}));
    // Keeps the journal order across several objects, which calls() with a single prefix can't
    // show. Borders is included because it is fetched anew for each border property.
    Lines formatting;
    for (const auto& line : *excel.journal)
        if (line.rfind("font:", 0) == 0 || line.rfind("border:", 0) == 0 ||
            line.rfind("interior:", 0) == 0 || line.rfind("sheet1.1: put", 0) == 0 ||
            line.rfind("cell: get Borders", 0) == 0)
            formatting.push_back(line);
    // Title and header cells receive their value first and their format afterwards; the data cell
    // is formatted first. The style written for the data cell is spelled out in full, including
    // the False entries.
    EXPECT_EQ(formatting, (Lines{
                              "sheet1.1: put Name(Hoja1)",
                              "sheet1.1: put Cells(1, 1, T)",
                              "font: put Size(18)",
                              "font: put Bold(False)",
                              "font: put Italic(True)",
                              "font: put Underline(True)",
                              "font: put Color(8421376)",
                              "sheet1.1: put Cells(2, 1, EDAD)",
                              "cell: get Borders(9)",
                              "border: put LineStyle(1)",
                              "cell: get Borders(9)",
                              "border: put Weight(4)",
                              "interior: put ColorIndex(15)",
                              "font: put Bold(True)",
                              "font: put Size(10)",
                              "font: put Bold(True)",
                              "font: put Italic(False)",
                              "font: put Underline(False)",
                              "font: put Color(1122867)",
                              "font: put Name(Courier)",
                              "sheet1.1: put Cells(3, 1, 30)",
                          }));
    // Every property goes through its own chain from the worksheet's cell.
    EXPECT_EQ(excel.calls("sheet1.1: get Cells").size(), 5u + 4u + 6u);
}

TEST_F(Export, ValuesByFieldType) {
    ed->Fields().Clear();
    for (const char* f : {"NIF", "EDAD", "SALDO", "ALTA", "NOMBRE"}) ed->Fields().Add(f);
    ed->SetOptions(TExcelOpc());
    // The first record holds values whose types differ from their fields: text "12" in an integer
    // field, integer 2 in a float field, integer 5 in a text field. The field's type, not the
    // value's, decides the type of the cell.
    table = Clientes(
        {{Variant("007"), Variant("12"), Variant(2), Variant::date(45000.0), Variant(5)},
         {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant("x")}});
    ed->SetTable(table.get());
    ed->Export("");
    const auto& cells = excel.cells["sheet1.1"];
    EXPECT_EQ(cells.at({2, 1}).type(), automation::VarType::String);
    EXPECT_EQ(cells.at({2, 1}).toString(), "007");
    EXPECT_EQ(cells.at({2, 2}).type(), automation::VarType::Integer);
    EXPECT_EQ(cells.at({2, 2}).toInt(), 12);
    EXPECT_EQ(cells.at({2, 3}).type(), automation::VarType::Double);
    EXPECT_EQ(cells.at({2, 4}).type(), automation::VarType::Date);
    EXPECT_EQ(cells.at({2, 5}).toString(), "5");
    // Nulls: an empty text on the text path, an empty cell for numbers and dates.
    EXPECT_EQ(cells.at({3, 1}).type(), automation::VarType::String);
    EXPECT_EQ(cells.at({3, 1}).toString(), "");
    // EDAD, SALDO and ALTA sit in columns 2 to 4. An Empty cell keeps a null apart from a real
    // zero or the date 0.
    for (int col : {2, 3, 4}) EXPECT_TRUE(cells.at({3, col}).isEmpty()) << col;
    EXPECT_EQ(cells.at({3, 5}).toString(), "x");
    EXPECT_TRUE(ui.size() > 0 && ui.back() == "progress hide");
    // The empty cells were formatted like their neighbours: six font writes per cell.
    EXPECT_EQ(excel.calls("font: put Name").size(), 10u);
}

// Currency and date-time values went out as "1e+06" and "15/1/24 12:34"; large integers arrive
// as exact digits and must stay so.
TEST_F(Export, TextPathLosesNoDigitsOrSeconds) {
    auto t = std::make_unique<MemoryDataSet>(
        std::vector<data::TFieldDef>{{"IMPORTE", data::ftCurrency, 0, 0},
                                     {"MOMENTO", data::ftDateTime, 0, 0},
                                     {"GRANDE", data::ftLargeint, 0, 0}},
        std::vector<std::vector<Variant>>{
            {Variant(1000000.0), Variant::date(automation::dateTimeSerial(2024, 1, 15, 12, 34, 56)),
             Variant("123456789012345678")}});
    t->Open();
    ed->SetTable(t.get());
    // Has to come after SetTable, since the names are taken from the table then assigned; the
    // three columns checked below are those of this dataset.
    ed->LoadFields();
    ed->SetOptions(TExcelOpc());
    ed->Export("");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
    const auto& cells = excel.cells["sheet1.1"];
    EXPECT_EQ(cells.at({2, 1}).toString(), "1000000");
    // Only the year, minutes and seconds are looked for, so the test doesn't depend on how the
    // date is laid out.
    const std::string moment = cells.at({2, 2}).toString();
    EXPECT_NE(moment.find("2024"), std::string::npos) << moment;
    EXPECT_NE(moment.find("34"), std::string::npos) << moment;
    EXPECT_NE(moment.find("56"), std::string::npos) << moment;
    EXPECT_EQ(cells.at({2, 3}).toString(), "123456789012345678");
    // Currency, date-time and large integers all go out as text, unlike the integer, float and
    // date fields of the other tests.
    for (int col : {1, 2, 3}) EXPECT_TRUE(cells.at({2, col}).isString()) << col;
}

// A handler that leaves an unassigned value gets the automation conversion (0), not the empty
// cell that stands for Null.
TEST_F(Export, EmptyIsNotTakenForNull) {
    ed->Fields().Clear();
    for (const char* f : {"EDAD", "SALDO", "ALTA"}) ed->Fields().Add(f);
    ed->SetOptions(TExcelOpc());
    // The handler's replacement value goes through the same conversion by field type as a value
    // from the table, so an Empty becomes integer 0, double 0.0 or date 0.
    ed->OnExportDataField = [](QObject*, const std::string&, Variant& value, bool&) {
        value = Variant();
    };
    table = Clientes({Row("1A", 30, "Ana")});
    ed->SetTable(table.get());
    ed->Export("");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
    const auto& cells = excel.cells["sheet1.1"];
    EXPECT_EQ(cells.at({2, 1}).type(), automation::VarType::Integer);
    EXPECT_EQ(cells.at({2, 1}).toInt(), 0);
    EXPECT_EQ(cells.at({2, 2}).type(), automation::VarType::Double);
    EXPECT_EQ(cells.at({2, 2}).toDouble(), 0.0);
    EXPECT_EQ(cells.at({2, 3}).type(), automation::VarType::Date);
    EXPECT_EQ(cells.at({2, 3}).toDate(), 0.0);
}

// The chosen fields were looked up once per run, so handlers changing Fields had no effect.
TEST_F(Export, FieldsChangedMidRunAreFollowed) {
    ed->SetOptions(TExcelOpc(eoTitleBar));
    // Chosen: NIF, NOMBRE. The header of NIF drops NOMBRE from the header row on.
    ed->OnExportTitleBarField = [&](QObject*, const std::string& name, Variant&, bool&) {
        // Index 1 is NOMBRE. It is removed while the header row is being written, so neither that
        // row nor the first record gets a second column.
        if (name == "NIF") ed->Fields().Delete(1);
    };
    // The second record brings NOMBRE back and adds EDAD.
    ed->OnNewRecordBeforeExport = [&](QObject*, data::TDataSet* d, bool&) {
        // Runs before the fields of record 2 are written, so row 4 already has three columns: 2B,
        // 40 and Luis. RecNo counts from 1.
        if (d->RecNo() == 2) ed->Fields().Assign(std::vector<std::string>{"NIF", "edad", "NOMBRE"});
    };
    ed->Export("");
    EXPECT_EQ(
        written(),
        (Cells{{{2, 1}, "NIF"}, {{3, 1}, "1A"}, {{4, 1}, "2B"}, {{4, 2}, "40"}, {{4, 3}, "Luis"}}));
}

// EDAD lies between NIF and NOMBRE in the dataset, so the failure on "abc" comes after 2B is
// written and before Luis. Cells already written stay in the sheet.
TEST_F(Export, UnconvertibleValueEndsTheRun) {
    ed->Fields().Add("EDAD");
    ed->SetOptions(TExcelOpc());
    table = Clientes(
        {Row("1A", 30, "Ana"),
         {Variant("2B"), Variant("abc"), Variant(1.0), Variant::date(1), Variant("Luis")}});
    ed->SetTable(table.get());
    ed->Export("");
    EXPECT_EQ(written(), (Cells{{{2, 1}, "1A"}, {{2, 2}, "30"}, {{2, 3}, "Ana"}, {{3, 1}, "2B"}}));
    // The message is shown while the progress window is still up, and the window is hidden last.
    EXPECT_EQ(Lines(ui.end() - 2, ui.end()),
              (Lines{"message Error en comunicacion", "progress hide"}));
    EXPECT_EQ(ed->LastMessage(), "Error en comunicacion");
    EXPECT_FALSE(ed->LastError().empty());
    // A failed run must undo its own state as a finished one does: the dataset's controls are
    // enabled again and Running is cleared, or later calls would be refused.
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_FALSE(ed->Running());
}

TEST_F(Export, RefusedSheetNameWritesNothing) {
    // Replaces the fake sheet's own Name handler. Reading the name still answers Hoja1, and only
    // the one name is refused.
    excel.sheet(0, 0)->handle("Name", [](automation::InvokeKind k, automation::Args a) {
        if (k == automation::InvokeKind::Put && a[0].toString() == "a/b")
            throw automation::AutomationError(automation::ErrorCode::Failed,
                                              "the sheet name 'a/b' contains '/'");
        return Variant("Hoja1");
    });
    ed->Export("a/b");
    // The sheet is renamed before any cell is written, so a refused name leaves the sheet's
    // contents untouched.
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(ed->LastMessage(), "Error en comunicacion");
    EXPECT_EQ(ed->LastError(), "the sheet name 'a/b' contains '/'");

    // The same component must work again straight after a failure, and the new run clears the
    // previous LastError.
    ed->Export("Nueva");
    EXPECT_EQ(excel.calls("sheet1.1: put Name"),
              (Lines{"sheet1.1: put Name(a/b)", "sheet1.1: put Name(Nueva)"}));
    EXPECT_TRUE(ed->LastError().empty());
}

// The connection is made before the table is checked, so the component stays connected after the
// complaint. No progress lines appear because the run never starts.
TEST_F(Export, NoTableConnectsThenComplains) {
    ed->SetTable(nullptr);
    ed->Export("");
    EXPECT_TRUE(ed->Connected());
    EXPECT_EQ(ui, Lines{"message No ha asignado una tabla"});
    EXPECT_EQ(ed->LastError(), "No ha asignado una tabla");
    EXPECT_TRUE(excel.calls("sheet1.1: put").empty());
}

TEST_F(Export, FailedConnectionEndsQuietly) {
    // With the running application withdrawn from the registry, the connection fails and the
    // export stops at a single message.
    automation::revokeActiveObject("Excel.Application", excel.app.get());
    ed->Export("");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the E
    // of "Esta" would be read as part of \xBF. The two bytes are the UTF-8 form of the inverted
    // question mark.
    EXPECT_EQ(ui, Lines{"message Error.\xC2\xBF"
                        "Esta abierto Excel?"});
    EXPECT_FALSE(table->ControlsDisabled());
}

// The list of chosen names acts as a filter: its order doesn't matter, and a name the table lacks,
// such as PROVINCIA, is passed over without an error.
TEST_F(Export, FieldsFilterInDatasetOrder) {
    ed->SetOptions(TExcelOpc(eoTitleBar));
    ed->Fields().Clear();
    for (const char* f : {"nombre", "Nif", "PROVINCIA"}) ed->Fields().Add(f);
    ed->Export("");
    EXPECT_EQ(written(), (Cells{{{2, 1}, "NIF"},
                                {{2, 2}, "NOMBRE"},
                                {{3, 1}, "1A"},
                                {{3, 2}, "Ana"},
                                {{4, 1}, "2B"},
                                {{4, 2}, "Luis"}}));

    // No field chosen: the rows are used all the same.
    excel.cells.clear();
    ed->Fields().Clear();
    ed->Export("");
    EXPECT_TRUE(written().empty());
    // Row 1 is reserved for the title, row 2 for the header and rows 3 and 4 for the records, so
    // the run ends on row 5 though no cell was written.
    EXPECT_EQ(ed->CurrentCell()->Y(), 5);
}

TEST_F(Export, Cancels) {
    ed->SetOptions(TExcelOpc(eoTitleBar));
    ed->Fields().Add("EDAD");
    ed->OnExportTitleBarField = [](QObject*, const std::string& name, Variant& value,
                                   bool& cancel) {
        // A cancelled header leaves no gap: EDAD moves into column 1 and NOMBRE into column 2.
        if (name == "NIF") cancel = true;
        if (name == "EDAD") value = Variant("Edad");
    };
    ed->OnExportDataField = [](QObject*, const std::string& name, Variant& value, bool& cancel) {
        // The same holds for data, row by row. Record 1A starts with 30 in column 1, while 3C
        // keeps all three columns, so headers and data need not line up.
        if (name == "NIF" && value.toString() == "1A") cancel = true;
        // Never shows in the result, because record 2B is cancelled as a whole before its fields
        // are offered to this handler.
        if (name == "NOMBRE" && value.toString() == "Luis") value = Variant("<Luis>");
    };
    ed->OnNewRecordBeforeExport = [](QObject*, data::TDataSet* d, bool& cancel) {
        // A cancelled record uses up no row, so 3C lands on row 4 directly under 1A.
        cancel = d->Fields(0).Value().toString() == "2B";
    };
    table = Clientes({Row("1A", 30, "Ana"), Row("2B", 40, "Luis"), Row("3C", 50, "Eva")});
    ed->SetTable(table.get());
    ed->Export("");
    EXPECT_EQ(written(), (Cells{{{2, 1}, "Edad"},
                                {{2, 2}, "NOMBRE"},
                                {{3, 1}, "30"},
                                {{3, 2}, "Ana"},
                                {{4, 1}, "3C"},
                                {{4, 2}, "50"},
                                {{4, 3}, "Eva"}}));
    // Skipped records still count as progress: the position reaches 3 of 3 although two rows were
    // written.
    EXPECT_EQ(std::count(ui.begin(), ui.end(), "progress position 3"), 1);
}

// Relies on the default options, title plus header row. The progress maximum is 0 and no position
// beyond the initial one is reported.
TEST_F(Export, EmptyTableWritesTheHeadRowsOnly) {
    table = Clientes({});
    ed->SetTable(table.get());
    ed->SetTitle("T");
    ed->Export("");
    EXPECT_EQ(written(), (Cells{{{1, 1}, "T"}, {{2, 1}, "NIF"}, {{2, 2}, "NOMBRE"}}));
    EXPECT_EQ(ui, (Lines{"progress min 0", "progress position 0", "progress show", "progress max 0",
                         "progress hide"}));
}

// A start of -1 is replaced by the active cell on the first export and stored in Start. The second
// run therefore begins at column 4, row 6 again, though the active cell has moved to A1.
TEST_F(Export, StartFromTheActiveCellOnce) {
    ed->Start()->SetX(-1);
    ed->Start()->SetY(-1);
    ed->SetOptions(TExcelOpc());
    excel.column = 4;
    excel.row = 6;
    ed->Export("");
    excel.column = 1;
    excel.row = 1;
    ed->Export("");
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{4, 6}));
    // The map is ordered by row, then column, so its first key is the top left cell. Row 6 is kept
    // for the title, which puts the first record on row 7.
    EXPECT_EQ(written().begin()->first, (std::pair{7, 4}));
}

// Calls from the host's windows while the run lets messages through are refused.
TEST_F(Export, NestedCallsDuringARunAreRefused) {
    ed->SetOptions(TExcelOpc());
    int passes = 0;
    // Runs in the middle of the export, each time it lets messages through: once per record here,
    // hence two passes. Without the refusal, the nested Export would come back into this callback
    // and SetTable(nullptr) would take away the table in use.
    recordingUi().onMessages = [&] {
        ++passes;
        EXPECT_TRUE(ed->Running());
        ed->Export("otra");
        ed->SetConnected(false);
        ed->SetTable(nullptr);
        ed->SelectSheet("Hoja2");
    };
    ed->Export("");
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(ed->Connected());
    EXPECT_EQ(ed->Table(), table.get());
    EXPECT_EQ(ed->SheetName(), "Hoja1");
    EXPECT_EQ(written().size(), 4u);
    EXPECT_FALSE(ed->Running());
    EXPECT_TRUE(excel.calls("sheet1.1: put Name(otra)").empty());
}

// An exception that isn't an automation error ends the run in the same way: the general message
// for the user, and the exception's own text in LastError.
TEST_F(Export, HandlerErrorEndsTheRun) {
    ed->OnNewRecordBeforeExport = [](QObject*, data::TDataSet*, bool&) {
        throw std::runtime_error("handler failed");
    };
    ed->Export("");
    EXPECT_EQ(ed->LastMessage(), "Error en comunicacion");
    EXPECT_EQ(ed->LastError(), "handler failed");
}

// The journal after the last cell written and formatted: what the options do once the records
// are out.
Lines CallsAfterTheCells(const std::vector<std::string>& journal) {
    // Ends up one past the last cell-writing call. If there is none, it stays at the beginning and
    // the whole journal is returned.
    auto after = journal.begin();
    // The label "cell:" is left out of the prefixes because AutoFit and AutoFilter are logged
    // under it and would be mistaken for cell formatting.
    for (auto it = journal.begin(); it != journal.end(); ++it)
        for (const char* cellCall : {"sheet1.1: put Cells", "font:", "border:", "interior:"})
            if (it->rfind(cellCall, 0) == 0) after = it + 1;
    return Lines(after, journal.end());
}

// Corners are given as (row, column): A2 to B3, the two records when no header row pushes them
// down.
const Lines kFit23 = {"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(3, 2)",
                      "sheet1.1: get Range(<object>, <object>)", "cell: get Columns()",
                      "cell: call AutoFit()"};
// The sheet is activated first because the panes belong to the window that shows it. Scrolling
// back to the top left matters because a split counts from the first visible row. SplitRow(2)
// keeps the reserved title row and the header in view.
const Lines kFreezeUnder2 = {"sheet1.1: call Activate()",    "app: get ActiveWindow()",
                             "window: put ScrollRow(1)",     "window: put ScrollColumn(1)",
                             "window: put SplitRow(2)",      "window: put SplitColumn(0)",
                             "window: put FreezePanes(True)"};
Lines Joined(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Fields NIF and NOMBRE from A1, title row left empty: header on row 2, records from row 3.
TEST_F(Export, OptionsAfterTheLastRecord) {
    // When all three are set the expected order is freeze, filter, fit, whatever the order of the
    // flags.
    const TExcelOpc all = TExcelOpc(eoAutoFit) | eoFreezeHeader | eoAutoFilter;
    const Lines fit24 = {"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(4, 2)",
                         "sheet1.1: get Range(<object>, <object>)", "cell: get Columns()",
                         "cell: call AutoFit()"};
    const Lines filter24 = {"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(4, 2)",
                            "sheet1.1: get Range(<object>, <object>)",
                            "sheet1.1: get AutoFilterMode()", "cell: call AutoFilter()"};
    // With no records the range shrinks to the header row, from A2 to B2.
    const Lines filter22 = {"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(2, 2)",
                            "sheet1.1: get Range(<object>, <object>)",
                            "sheet1.1: get AutoFilterMode()", "cell: call AutoFilter()"};
    const Lines fit22 = {"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(2, 2)",
                         "sheet1.1: get Range(<object>, <object>)", "cell: get Columns()",
                         "cell: call AutoFit()"};
    struct Case {
        const char* name;
        TExcelOpc options;
        int records;
        Lines after;
    } cases[] = {
        {"default options", TExcelOpc(eoTitle) | eoTitleBar, 2, {}},
        {"fit", TExcelOpc(eoAutoFit) | eoTitleBar, 2, fit24},
        {"freeze", TExcelOpc(eoFreezeHeader) | eoTitleBar, 2, kFreezeUnder2},
        {"filter", TExcelOpc(eoAutoFilter) | eoTitleBar, 2, filter24},
        {"all three", all | eoTitleBar, 2, Joined({kFreezeUnder2, filter24, fit24})},
        // Without a header row there is nothing to freeze or filter: data from row 2.
        {"all three, no header", all, 2, kFit23},
        {"no records: the header row alone", all | eoTitleBar, 0,
         Joined({kFreezeUnder2, filter22, fit22})},
        {"no records, no header: nothing", all | eoTitle, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table = Clientes(c.records ? std::vector<std::vector<Variant>>{Row("1A", 30, "Ana"),
                                                                       Row("2B", 40, "Luis")}
                                   : std::vector<std::vector<Variant>>{});
        ed->SetTable(table.get());
        ed->SetOptions(c.options);
        // Cleared in place, since all the recorders share this one journal; each case then sees
        // only its own calls.
        excel.journal->clear();
        ed->Export("");
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
        EXPECT_EQ(CallsAfterTheCells(*excel.journal), c.after);
    }
}

// A header cancelled by a handler leaves its column out of the header, not out of the data.
TEST_F(Export, OptionsCoverEveryColumnWritten) {
    // Only NIF gets a header, but the records fill NIF, EDAD and NOMBRE. The fitted range must
    // reach column 3, the widest row written, not the width of the header.
    ed->SetOptions(TExcelOpc(eoTitleBar) | eoAutoFit);
    ed->Fields().Add("EDAD");
    ed->OnExportTitleBarField = [](QObject*, const std::string& name, Variant&, bool& cancel) {
        cancel = name != "NIF";
    };
    ed->Export("");
    EXPECT_EQ(CallsAfterTheCells(*excel.journal),
              (Lines{"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(4, 3)",
                     "sheet1.1: get Range(<object>, <object>)", "cell: get Columns()",
                     "cell: call AutoFit()"}));
}

// The second record fails on "abc" after cells have been written; the steps that follow the last
// record must then be left out altogether.
TEST_F(Export, FailedRunDoesNoneOfTheOptions) {
    ed->SetOptions(TExcelOpc(eoTitleBar) | eoAutoFit | eoFreezeHeader | eoAutoFilter);
    ed->Fields().Add("EDAD");
    table = Clientes(
        {Row("1A", 30, "Ana"),
         {Variant("2B"), Variant("abc"), Variant(1.0), Variant::date(1), Variant("Luis")}});
    ed->SetTable(table.get());
    ed->Export("");
    EXPECT_EQ(ed->LastMessage(), "Error en comunicacion");
    // The leading space and the opening parenthesis make the search match a whole member name, so
    // "AutoFilter" doesn't also match "AutoFilterMode".
    for (const char* member : {"Range", "AutoFit", "ActiveWindow", "FreezePanes", "AutoFilter"})
        for (const std::string& line : *excel.journal)
            EXPECT_EQ(line.find(std::string(" ") + member + "("), std::string::npos) << line;
}

// Range.AutoFilter turns a filter that is on off: a second export into the same sheet ended
// with no filter at all.
TEST_F(Export, ExportIntoAFilteredSheetRemovedTheFilter) {
    ed->SetOptions(TExcelOpc(eoTitleBar) | eoAutoFilter);
    // The sheet reports a filter already on. The export must switch it off before calling
    // AutoFilter, so that the call turns a filter on over the new range.
    excel.autoFilterMode = true;
    ed->Export("");
    EXPECT_EQ(CallsAfterTheCells(*excel.journal),
              (Lines{"sheet1.1: get Cells(2, 1)", "sheet1.1: get Cells(4, 2)",
                     "sheet1.1: get Range(<object>, <object>)", "sheet1.1: get AutoFilterMode()",
                     "sheet1.1: put AutoFilterMode(False)", "cell: call AutoFilter()"}));
}

}  // namespace

namespace {

// Runs the given steps against a console interface that writes to a temporary file and returns the
// bytes written. The inner block ends the interface's life before the file is read, and the file
// is closed here.
std::string ConsoleOutput(const std::function<void(exceldatos::ConsoleExportUi&)>& run) {
    std::FILE* f = std::tmpfile();
    {
        exceldatos::ConsoleExportUi ui(f);
        run(ui);
    }
    // A stream that was just written needs a reposition before it may be read; this also goes back
    // to the first byte.
    std::rewind(f);
    std::string out;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

// An empty reason adds no colon, and a control character in a reason is printed as visible text:
// the escape byte comes out as \x1B, so it can't act on the terminal.
TEST(ConsoleUi, MessagesCarryTheirReasonAndProgressIsOneBarRedrawnInPlace) {
    EXPECT_EQ(ConsoleOutput([](auto& ui) {
                  ui.ShowMessage("Error en comunicacion", "the sheet name 'a/b' contains '/'");
                  ui.ShowMessage("No ha asignado una tabla", "");
                  ui.ShowMessage("Error en comunicacion", "field \x1b[2J");
              }),
              "Error en comunicacion: the sheet name 'a/b' contains '/'\n"
              "No ha asignado una tabla\n"
              "Error en comunicacion: field \\x1B[2J\n");
    // Positions 0 to 4 leave nothing in the output; the bar is drawn when position 400 reaches the
    // maximum. The message arrives while the bar is still on its line.
    const std::string out = ConsoleOutput([](auto& ui) {
        ui.SetProgressMin(0);
        ui.SetProgressPosition(0);
        ui.ShowProgressWindow();
        ui.SetProgressMax(400);
        for (int i = 1; i <= 4; ++i) ui.SetProgressPosition(i);
        ui.SetProgressPosition(400);
        ui.ShowMessage("Error en comunicacion", "x");
        ui.HideProgressWindow();
    });
    // At 400 of 400 the bar is full, which is 30 marks; the carriage return in front is what
    // redraws it in place.
    const std::string bar = "\r[" + std::string(30, '#') + "] 400/400 records  ";
    EXPECT_EQ(out.substr(0, bar.size()), bar);
    // The message must start on a line of its own instead of running on from the bar.
    EXPECT_NE(out.find(" left \nError en comunicacion: x\n"), std::string::npos) << out;
    // A single carriage return means a single drawing, although the position was set six times.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), 1) << out;
}

}  // namespace
