#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "calc_support.h"
#include "data/table.h"
#include "exceldatos/ExcelDatos.h"
#include "recording_ui.h"
#include "spreadsheet/application.h"

namespace {

using automation::Variant;
using namespace exceldatos;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// What a cell shows through the automation surface, as text, so that two providers compare.
// The font's name and size are compared where the export sets them (the default font differs:
// Liberation Sans in Calc).
std::vector<std::string> cellLook(const Variant& sheet, int row, int col, bool withName,
                                  bool withSize) {
    const Variant cell = sheet.get("Cells", row, col);
    const Variant value = cell.get("Value");
    const Variant font = cell.get("Font");
    std::vector<std::string> look = {
        automation::typeName(value.type()) + std::string(":") + value.toString(),
        font.get("Bold").toString(),
        font.get("Italic").toString(),
        font.get("Underline").toString(),
        font.get("Color").toString(),
        cell.get("Interior").get("ColorIndex").toString(),
        cell.get("Borders", 9).get("LineStyle").toString(),
        cell.get("Borders", 9).get("Weight").toString()};
    if (withName) look.push_back(font.get("Name").toString());
    if (withSize) look.push_back(font.get("Size").toString());
    return look;
}

// The sample table exported as the program's window does: title, condition and header from C10.
class DemoExport {
  public:
    explicit DemoExport(TExcelOpen mode) {
        table.SetDatabaseName(EXCELDATOS_SOURCE_DIR "/samples");
        table.SetTableName("Clientes.dbf");
        table.SetReadOnly(true);
        table.Open();
        ed.SetUi(std::make_unique<testing_support::RecordingUi>(ui));
        ed.SetTable(&table);
        ed.LoadFields();
        ed.SetTitle("Ejemplo");
        ed.SetCondition("Subtítulo");
        ed.Start()->SetX(3);
        ed.Start()->SetY(10);
        ed.SetOptions(TExcelOpc(eoTitle) | eoCondition | eoTitleBar);
        ed.Font()->SetName("MS Sans Serif");
        ed.Font()->SetSize(8);
        ed.FontTitle()->SetName("Arial");
        ed.FontTitle()->SetColor(0x808000);
        ed.FontTitle()->SetSize(18);
        ed.FontTitle()->SetStyle(forms::TFontStyles(forms::fsBold));
        ed.FontCondition()->SetName("Arial");
        ed.FontCondition()->SetColor(0xFF00FF);
        ed.FontCondition()->SetSize(14);
        ed.FontCondition()->SetStyle(forms::TFontStyles(forms::fsBold) | forms::fsItalic);
        ed.SetFormaAper(mode);
    }

    // Every written cell's look, row by row: title, condition, header, 50 records.
    std::vector<std::vector<std::string>> cells() {
        std::vector<std::vector<std::string>> all;
        const Variant sheet = ed.WorkSheet();
        for (int row = 10; row <= 10 + 2 + 1 + 50 - 1; ++row)
            for (int col = 3; col <= 6; ++col) {
                if (row < 12 && col > 3) continue;
                all.push_back(cellLook(sheet, row, col, row > 12, row != 12));
            }
        return all;
    }

    data::TTable table;
    std::vector<std::string> ui;
    TExceldatos ed;
};

void serveInProcess() {
    automation::registerActiveLookup("Excel.Application", nullptr);
    automation::registerClass("Excel.Application", [] {
        return automation::ObjectRef(automation::makeRef<spreadsheet::Application>());
    });
}

TEST(CalcComponent, TheDemoExportIntoARunningCalcLooksAsInTheInProcessSpreadsheet) {
    REQUIRE_CALC();
    serveInProcess();
    DemoExport reference(xoNewExcel);
    reference.ed.Export("");
    ASSERT_TRUE(reference.ed.LastError().empty()) << reference.ed.LastError();
    const auto expected = reference.cells();
    reference.ed.SetConnected(false);

    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport run(xoNewWorkBook);
    run.ed.Export("Clientes");
    ASSERT_TRUE(run.ed.LastError().empty()) << run.ed.LastError();
    EXPECT_EQ(run.ed.WorkSheet().get("Name").toString(), "Clientes");
    const auto got = run.cells();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "cell " << i;
    EXPECT_EQ(got[0][0], "String:Ejemplo");
    EXPECT_EQ(got[0][4], "8421376");  // 0x808000 as the automation colour it was given
    run.ed.WorkBook().call("Close", false);
}

TEST(CalcComponent, EachAttachModeOpensWhatItSaysOnTheRunningCalc) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport base(xoNewWorkBook);
    base.ed.SetConnected(true);
    ASSERT_TRUE(base.ed.Connected()) << base.ed.LastError();
    const Variant book = base.ed.WorkBook();
    const int sheets = book.get("Worksheets").get("Count").toInt();

    DemoExport newSheet(xoNewWorkSheet);
    newSheet.ed.SetConnected(true);
    ASSERT_TRUE(newSheet.ed.Connected()) << newSheet.ed.LastError();
    EXPECT_EQ(newSheet.ed.BookName(), base.ed.BookName());
    EXPECT_EQ(book.get("Worksheets").get("Count").toInt(), sheets + 1);

    DemoExport active(xoActiveSheet);
    active.ed.SetConnected(true);
    ASSERT_TRUE(active.ed.Connected()) << active.ed.LastError();
    EXPECT_EQ(active.ed.BookName(), base.ed.BookName());
    EXPECT_EQ(active.ed.SheetName(), newSheet.ed.SheetName());
    book.call("Close", false);
}

TEST(CalcComponent, WithNoCalcListeningTheAttachModesFailWithTheComponentsMessage) {
    calc::registerApplication("pipe,name=exceldatos-nobody-" + std::to_string(getpid()));
    for (TExcelOpen mode : {xoNewWorkBook, xoNewWorkSheet, xoActiveSheet}) {
        DemoExport run(mode);
        run.ed.SetConnected(true);
        EXPECT_FALSE(run.ed.Connected());
        EXPECT_EQ(run.ed.LastMessage(),
                  "Error.\xC2\xBF"
                  "Esta abierto Excel?");
        EXPECT_NE(run.ed.LastError().find("No LibreOffice Calc answers"), std::string::npos)
            << run.ed.LastError();
    }
}

}  // namespace
