#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "automation/dates.h"
#include "automation/registry.h"
#include "exceldatos/ExcelDatos.h"
#include "file_readers.h"
#include "memory_dataset.h"
#include "recording_ui.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

using namespace exceldatos;
using automation::Variant;

namespace {

// The component on a table of its own, writing into the in-process spreadsheet.
class ComponentOnTable : public ::testing::Test {
  protected:
    ComponentOnTable(std::vector<data::TFieldDef> fields, std::vector<std::vector<Variant>> rows)
        : table(std::move(fields), std::move(rows)) {
        spreadsheet::registerApplication();
        spreadsheet::setSavePrompt(
            [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
        table.Open();
        ed = std::make_unique<TExceldatos>();
        ed->SetUi(std::make_unique<testing_support::RecordingUi>(ui));
        ed->SetTable(&table);
        ed->LoadFields();
    }
    ~ComponentOnTable() override { spreadsheet::setSavePrompt({}); }

    spreadsheet::Application& app() {
        return static_cast<spreadsheet::Application&>(*ed->ExcelApp().toObject());
    }

    testing_support::MemoryDataSet table;
    std::vector<std::string> ui;
    std::unique_ptr<TExceldatos> ed;
};

class WithSpreadsheet : public ComponentOnTable {
  protected:
    WithSpreadsheet()
        : ComponentOnTable({{"NIF", data::ftString, 9, 0},
                            {"EDAD", data::ftInteger, 3, 0},
                            {"ALTA", data::ftDate, 8, 0}},
                           {{Variant("1A"), Variant(30), Variant::date(45000)},
                            {Variant("2B"), Variant::null(), Variant::null()}}) {}
};

TEST_F(WithSpreadsheet, ExportWritesCellsAndStyles) {
    ed->Start()->SetX(2);
    ed->Start()->SetY(3);
    ed->SetTitle("Clientes");
    ed->Font()->SetName("Courier New");
    ed->Export("Datos");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();

    spreadsheet::Workbook& book = *app().activeWorkbook();
    spreadsheet::Sheet& sheet = book.sheet(book.activeSheet());
    EXPECT_EQ(sheet.name(), "Datos");
    auto text = [&](int r, int c) {
        return ed->WorkSheet().get("Cells", r, c).get("Text").toString();
    };
    EXPECT_EQ(text(3, 2), "Clientes");
    EXPECT_EQ(text(4, 2), "NIF");
    EXPECT_EQ(text(4, 4), "ALTA");
    EXPECT_EQ(text(5, 2), "1A");
    EXPECT_EQ(text(5, 3), "30");
    EXPECT_EQ(text(6, 3), "");

    const auto& title = book.cellStyle(sheet, 3, 2);
    EXPECT_EQ(title.font.size, 18);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.font.color, 0x0000FFu);
    EXPECT_NE(title.font.name, "Courier New");

    const auto& header = book.cellStyle(sheet, 4, 3);
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.fillColorIndex, 15);
    const auto& bottom = header.borders[static_cast<int>(writers::Edge::Bottom)];
    EXPECT_EQ(bottom.lineStyle, writers::LineStyle::Continuous);
    EXPECT_EQ(bottom.weight, writers::BorderWeight::Thick);

    // An empty number or date is an empty cell in the data font.
    for (int col : {3, 4}) {
        const auto& empty = book.cellStyle(sheet, 6, col);
        EXPECT_EQ(empty.font.name, "Courier New") << col;
        EXPECT_EQ(empty.font.size, 8) << col;
    }
    EXPECT_EQ(book.cellStyle(sheet, 5, 2).font.name, "Courier New");
}

// Header on row 4, records on rows 5 and 6, columns B to D.
TEST_F(WithSpreadsheet, OptionsFitFreezeAndFilterTheTable) {
    ed->Start()->SetX(2);
    ed->Start()->SetY(3);
    ed->SetTitle("Clientes de todas las provincias");
    ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar | eoAutoFit | eoFreezeHeader | eoAutoFilter);
    ed->Export("Datos");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();

    spreadsheet::Workbook& book = *app().activeWorkbook();
    const spreadsheet::Sheet& sheet = book.sheet(book.activeSheet());
    EXPECT_EQ(sheet.name(), "Datos");
    for (int col : {2, 3, 4}) EXPECT_TRUE(sheet.columnWidthSet(col)) << col;
    for (int col : {1, 5}) EXPECT_FALSE(sheet.columnWidthSet(col)) << col;
    // Fitted to "NIF" and "1A", not to the title, which keeps overflowing.
    EXPECT_LT(sheet.columnWidth(2), 8.0);
    // The date column is wide enough for its dates as they show.
    EXPECT_EQ(ed->WorkSheet().get("Cells", 5, 4).get("Text").toString().find('#'),
              std::string::npos);

    const spreadsheet::WindowState& window = sheet.window();
    EXPECT_TRUE(window.frozen);
    EXPECT_EQ(window.scrollRow, 1);
    EXPECT_EQ(window.scrollCol, 1);
    EXPECT_EQ(window.splitRow, 4);
    EXPECT_EQ(window.splitCol, 0);

    ASSERT_TRUE(sheet.autoFilter().has_value());
    const auto& filter = *sheet.autoFilter();
    EXPECT_EQ(
        (std::vector<uint32_t>{filter.firstRow, filter.firstCol, filter.lastRow, filter.lastCol}),
        (std::vector<uint32_t>{4, 2, 6, 4}));
}

// Fitting before filtering gave the header cells the width of their text alone: the filter
// button then covered the end of each header.
TEST_F(WithSpreadsheet, FittedHeaderWasCoveredByTheFilterButton) {
    double width[2] = {};
    for (bool filter : {false, true}) {
        ed->SetOptions(TExcelOpc(eoTitleBar) | eoAutoFit |
                       (filter ? TExcelOpc(eoAutoFilter) : TExcelOpc()));
        ed->Export("");
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
        const spreadsheet::Workbook& book = *app().activeWorkbook();
        // The first column holds "NIF" over the shorter values "1A", "2B".
        width[filter] = book.sheet(book.activeSheet()).columnWidth(ed->Start()->X());
    }
    EXPECT_GT(width[1], width[0] + 2.0) << "room for the button beside \"NIF\"";
}

// AutoFilter on a sheet with a filter turns it off: exporting again into the same sheet left
// it without one.
TEST_F(WithSpreadsheet, SecondExportIntoTheSheetLostItsFilter) {
    ed->SetOptions(TExcelOpc(eoTitleBar) | eoAutoFilter);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ed->Export("");
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
        EXPECT_TRUE(ed->WorkSheet().get("AutoFilterMode").toBool());
    }
}

TEST_F(WithSpreadsheet, DestructionClosesTheStartedApplicationOnly) {
    ed->SetConnected(true);
    automation::Ref<automation::Object> started = ed->ExcelApp().toObject();
    ed.reset();
    EXPECT_FALSE(static_cast<spreadsheet::Application&>(*started).running());

    // An application the user runs is left running, with the workbook added to it.
    auto running = automation::createObject("Excel.Application");
    ed = std::make_unique<TExceldatos>();
    ed->SetUi(std::make_unique<testing_support::RecordingUi>(ui));
    ed->SetFormaAper(xoNewWorkBook);
    ed->SetConnected(true);
    ASSERT_TRUE(ed->Connected());
    ed->SetFormaAper(xoNewExcel);
    ed.reset();
    auto& user = static_cast<spreadsheet::Application&>(*running);
    EXPECT_TRUE(user.running());
    EXPECT_EQ(user.workbookCount(), 1);
    user.quit(false);
}

// Whether "Desconectar" or destruction ends the spreadsheet the component started is decided by
// FormaAper at that moment. One left running is no longer the component's, and still asks about
// its unsaved workbook when the program ends.
TEST_F(WithSpreadsheet, StartedApplicationClosesOnlyWhileFormaAperAsksForIt) {
    struct Case {
        const char* fault;
        bool attachAgain;  // connected again in xoActiveSheet, which finds the started one
        TExcelOpen modeAtClose;
        bool destroy;
        bool closed;
    } cases[] = {
        {"attaching again made Desconectar forget it", true, xoNewExcel, false, true},
        {"attaching again made destruction forget it", true, xoNewExcel, true, true},
        {"Desconectar after Nuevo Libro discarded the export", false, xoNewWorkBook, false, false},
        {"Desconectar after attaching discarded the export", true, xoActiveSheet, false, false},
        {"destruction after Nuevo Libro discarded the export", false, xoNewWorkBook, true, false},
    };
    int asked = 0;
    spreadsheet::setSavePrompt([&asked](const std::string&) {
        ++asked;
        return spreadsheet::SaveAnswer::DontSave;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        if (!ed) {
            ed = std::make_unique<TExceldatos>();
            ed->SetUi(std::make_unique<testing_support::RecordingUi>(ui));
            ed->SetTable(&table);
        }
        ed->SetFormaAper(xoNewExcel);
        ed->Export("");
        ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
        automation::Ref<automation::Object> started = ed->ExcelApp().toObject();
        if (c.attachAgain) {
            ed->SetFormaAper(xoActiveSheet);
            ed->SetConnected(true);
            ASSERT_TRUE(ed->ExcelApp().toObject() == started);
        }
        ed->SetFormaAper(c.modeAtClose);
        if (c.destroy)
            ed.reset();
        else
            ed->SetConnected(false);
        auto& app = static_cast<spreadsheet::Application&>(*started);
        EXPECT_EQ(app.running(), !c.closed);
        if (ed) {
            EXPECT_TRUE(ed->ExcelApp().isNull());
        }
        asked = 0;
        EXPECT_TRUE(spreadsheet::quitAll());
        EXPECT_EQ(asked, c.closed ? 0 : 1);
        EXPECT_FALSE(app.running());
    }
}

// A running spreadsheet with no workbook open answers ActiveWorkbook with an empty object, which
// the refresh took for a workbook: the error said only "The value holds no automation object".
TEST_F(WithSpreadsheet, AttachingToASpreadsheetWithNoWorkbookSaidNothingUseful) {
    Variant running = automation::createObject("Excel.Application");
    ed->SetFormaAper(xoActiveSheet);
    try {
        ed->SetConnected(true);
        ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_STREQ(e.what(), "the spreadsheet application has no active workbook");
    }
    running.put("DisplayAlerts", false);
    running.call("Quit");
}

// A memo over the 32,767 characters of an .xlsx or .xls cell stopped the export, also into a
// .csv: the cell takes it whole, and only a file that can't hold it refuses it at save.
TEST_F(WithSpreadsheet, OverlongMemoIsKeptWhole) {
    testing_support::MemoryDataSet memos(
        {{"NIF", data::ftString, 9, 0}, {"NOTAS", data::ftMemo, 10, 0}},
        {{Variant("1A"), Variant("corta")}, {Variant("2B"), Variant(std::string(40000, 'x'))}});
    memos.Open();
    ed->SetTable(&memos);
    ed->LoadFields();
    ed->Export("");
    EXPECT_EQ(ed->LastError(), "");
    EXPECT_EQ(ed->WorkSheet().get("Cells", 3, 2).get("Text").toString(), "corta");
    EXPECT_EQ(ed->WorkSheet().get("Cells", 4, 2).get("Text").toString().size(), 40000u);
}

TEST_F(WithSpreadsheet, RefusedSheetNameIsReported) {
    ed->Export("a/b");
    EXPECT_EQ(ed->LastMessage(), "Error en comunicacion");
    EXPECT_NE(ed->LastError().find("a/b"), std::string::npos) << ed->LastError();
    EXPECT_EQ(ed->WorkSheet().get("Cells", 1, 1).get("Text").toString(), "");
}

TEST_F(WithSpreadsheet, NavigationFollowsTheApplication) {
    ed->SetConnected(true);
    app().addWorkbook();
    EXPECT_EQ(ed->GetBooks().Count(), 2);
    ed->SelectBook(ed->Books()[0]);
    EXPECT_EQ(ed->GetSheets().Items(), (std::vector<std::string>{"Hoja1", "Hoja2", "Hoja3"}));
    ed->SelectSheet("hoja3");
    EXPECT_EQ(ed->WorkSheet().get("Name").toString(), "Hoja3");
    EXPECT_EQ(ed->SheetName(), "hoja3");
}

// "Ver hojas" lists " Datos" as "Datos"; selecting it asks the spreadsheet for Sheets("Datos").
TEST_F(WithSpreadsheet, SheetWithBlanksAroundItsNameCanBeSelected) {
    ed->SetConnected(true);
    ed->WorkBook().get("Worksheets", 2).put("Name", " Datos  ");
    ed->GetBooks();
    const auto sheets = ed->GetSheets().Items();
    EXPECT_EQ(sheets, (std::vector<std::string>{"Hoja1", "Datos", "Hoja3"}));
    ed->SelectSheet(sheets[1]);
    EXPECT_EQ(ed->WorkSheet().get("Name").toString(), " Datos  ");
    EXPECT_EQ(ed->SheetName(), "Datos");

    // The same for a workbook saved under a name with blanks around it.
    QTemporaryDir dir;
    ed->WorkBook().call("SaveAs", dir.filePath(" informe.xlsx").toStdString());
    app().addWorkbook();
    ed->GetBooks();
    ed->SelectBook("informe.xlsx");
    EXPECT_EQ(ed->WorkBook().get("Name").toString(), " informe.xlsx");
    EXPECT_EQ(ed->BookName(), "informe.xlsx");
}

}  // namespace

// Typed values: each field type against what the in-process spreadsheet holds and what the
// .xlsx (openpyxl), .xls (xlrd) and .csv files carry of it.
class TypedExport : public ComponentOnTable {
  protected:
    static double moment() { return automation::dateTimeSerial(2006, 11, 25, 18, 57, 5.588); }
    TypedExport()
        : ComponentOnTable({{"SMALL", data::ftSmallint, 0, 0},
                            {"BIG", data::ftLargeint, 0, 0},
                            {"AMOUNT", data::ftBCD, 0, 0},
                            {"PRICE", data::ftCurrency, 0, 0},
                            {"PAID", data::ftBoolean, 0, 0},
                            {"DAY", data::ftDate, 0, 0},
                            {"MOMENT", data::ftDateTime, 0, 0},
                            {"HOUR", data::ftTime, 0, 0},
                            {"PHOTO", data::ftBlob, 0, 0},
                            {"NAME", data::ftString, 10, 0}},
                           {{Variant(7), Variant("9007199254740993"), Variant("14"), Variant(12.5),
                             Variant(true), Variant::date(automation::dateSerial(2006, 11, 25)),
                             Variant::date(moment()), Variant::date(0.0),
                             Variant("(binary, 3 bytes)"), Variant("x")},
                            {Variant::null(), Variant("-123456789012345"),
                             Variant("12345678901234567890.5"), Variant(0.1), Variant(false),
                             Variant::null(), Variant::date(automation::dateSerial(2005, 7, 27)),
                             Variant::date(1.0), Variant::null(), Variant("y")}}) {
        ed->SetOptions(TExcelOpc(eoTitleBar) | eoTypedValues);
        ed->Start()->SetY(0);  // the header on row 1, as without a title line
    }
    std::string saved(const std::string& name) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        ed->WorkBook().call("SaveAs", path);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(TypedExport, EachTypeLandsAsItsCellWithItsColumnsFormat) {
    ed->Export("");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
    EXPECT_EQ(ed->Warnings(),
              (std::vector<std::string>{
                  "field BIG: 1 value has more than 15 significant digits and stayed text, so "
                  "that no digit is lost",
                  "field AMOUNT: 1 value has more than 15 significant digits and stayed text, so "
                  "that no digit is lost",
                  "field PHOTO: binary values are written as their size, not their bytes"}));
    auto text = [&](int r, int c) {
        return ed->WorkSheet().get("Cells", r, c).get("Text").toString();
    };
    // The viewer's texts follow the formats.
    EXPECT_EQ(text(2, 7), "25/11/2006 18:57:05,588");
    EXPECT_EQ(text(3, 7), "27/07/2005 00:00:00,000");
    EXPECT_EQ(text(2, 8), "00:00:00");
    EXPECT_EQ(text(3, 8), "24:00:00");
    // The format is the data cells', the header keeps the general one.
    EXPECT_EQ(ed->WorkSheet().get("Cells", 1, 8).get("NumberFormat").toString(), "General");
    EXPECT_EQ(ed->WorkSheet().get("Range", "H2:H3").get("NumberFormat").toString(), "[hh]:mm:ss");

    struct Expected {
        int row, col;
        const char* kind;
        double number;     // kind n or d
        const char* text;  // kind s; or the format of a d
    };
    const double day = automation::dateSerial(2006, 11, 25);
    const Expected cells[] = {
        {2, 1, "n", 7, nullptr},
        {2, 2, "s", 0, "9007199254740993"},
        {3, 2, "n", -123456789012345, nullptr},
        {2, 3, "n", 14, nullptr},
        {3, 3, "s", 0, "12345678901234567890.5"},
        {2, 4, "n", 12.5, nullptr},
        {3, 4, "n", 0.1, nullptr},
        {2, 5, "b", 1, nullptr},
        {2, 6, "d", day, nullptr},
        {2, 7, "d", moment(), "dd/mm/yyyy hh:mm:ss.000"},
        {3, 7, "d", automation::dateSerial(2005, 7, 27), "dd/mm/yyyy hh:mm:ss.000"},
        {2, 8, "d", 0, "[hh]:mm:ss"},
        {3, 8, "d", 1, "[hh]:mm:ss"},
        {2, 9, "s", 0, "(binary, 3 bytes)"},
        {2, 10, "s", 0, "x"},
    };
    for (const char* name : {"typed.xlsx", "typed.xls"}) {
        SCOPED_TRACE(name);
        const QJsonObject book = writers::testing::readWithPython(saved(name));
        const QJsonArray read = book["sheets"].toArray()[0].toObject()["cells"].toArray();
        for (const Expected& e : cells) {
            SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
            QJsonObject cell;
            for (const QJsonValue& v : read)
                if (v["r"].toInt() == e.row && v["c"].toInt() == e.col) cell = v.toObject();
            ASSERT_FALSE(cell.isEmpty());
            EXPECT_EQ(cell["t"].toString().toStdString(), e.kind);
            if (*e.kind == 's') {
                EXPECT_EQ(cell["v"].toString().toStdString(), e.text);
            }
            if (*e.kind == 'n' || *e.kind == 'd') {
                EXPECT_NEAR(cell["v"].toDouble(), e.number, 1e-8);
            }
            if (*e.kind == 'd' && e.text) {
                EXPECT_EQ(cell["fmt"].toString().toStdString(), e.text);
            }
        }
    }

    // The .csv holds ISO dates and times and numbers with a decimal point, on every locale.
    QFile csv(QString::fromStdString(saved("typed.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(),
              "\xEF\xBB\xBFSMALL,BIG,AMOUNT,PRICE,PAID,DAY,MOMENT,HOUR,PHOTO,NAME\r\n"
              "7,9007199254740993,14,12.5,TRUE,2006-11-25,2006-11-25 18:57:05.588,00:00:00,"
              "\"(binary, 3 bytes)\",x\r\n"
              ",-123456789012345,12345678901234567890.5,0.1,FALSE,,2005-07-27 00:00:00.000,"
              "24:00:00,,y\r\n");
}

// Without the option, the same table goes by the text row; a handler's text that is no number
// still ends a typed run in an integer field.
TEST_F(TypedExport, TextRowWithoutTheOptionAndAFailedConversionEndsTheRun) {
    ed->SetOptions(TExcelOpc(eoTitleBar));
    ed->Export("");
    ASSERT_TRUE(ed->LastError().empty()) << ed->LastError();
    EXPECT_TRUE(ed->Warnings().empty());
    const Variant big = ed->WorkSheet().get("Cells", 2, 2).get("Value");
    EXPECT_TRUE(big.isString());
    EXPECT_TRUE(ed->WorkSheet().get("Cells", 2, 4).get("Value").isString());
    EXPECT_TRUE(ed->WorkSheet().get("Cells", 2, 5).get("Value").isString());

    ed->SetOptions(TExcelOpc(eoTitleBar) | eoTypedValues);
    ed->OnExportDataField = [](QObject*, const std::string& field, Variant& value, bool&) {
        if (field == "SMALL") value = Variant("siete");
    };
    ed->Export("");
    EXPECT_NE(ed->LastError().find("Record 1, field SMALL"), std::string::npos) << ed->LastError();
}
