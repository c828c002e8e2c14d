/*
 * Runs the exporter component against a running Calc through the automation layer. One test makes
 * the same export in the in-process spreadsheet and in Calc and compares the results; the others
 * cover the attach modes, their refusals and the continuation over several sheets. Which provider
 * answers to "Excel.Application" is state of the whole process, so each test registers its own
 * before it builds a DemoExport. Calc is shared as well, so the workbooks a test opens are closed
 * at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "calc_demo.h"
#include "file_readers.h"
#include "spreadsheet/application.h"

namespace {

using automation::Variant;
using calc_test::DemoExport;
using namespace exceldatos;

// Runs during static initialization, so the environment is known before the tests start.
// GoogleTest owns the object and deletes it; the variable only gives the call a place at namespace
// scope.
const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

void serveInProcess() {
    automation::registerActiveLookup("Excel.Application", nullptr);
    automation::registerClass("Excel.Application", [] {
        return automation::ObjectRef(automation::makeRef<spreadsheet::Application>());
    });
}

// What the demo export leaves besides the cells: the fitted widths of its columns, and the
// name a sheet added to a new workbook gets (after the workbook's own first sheet: Calc's
// "Sheet1" is followed by "Sheet2"), and the data font's colour as saved.
struct DemoResult {
    std::vector<std::vector<std::string>> cells;
    std::vector<double> widths;
    std::string firstSheet, addedSheet, savedDataColor;
};

// Cells and widths are read from the open workbook, then it is saved and the file read back for
// the colour. Both workbooks are closed last, so that a second run starts without them.
DemoResult runDemo(TExcelOpen mode, const std::string& sheet, const std::string& saveAs) {
    DemoExport run(mode);
    run.ed.SetOptions(run.ed.Options() | eoAutoFit | eoAutoFilter);
    run.ed.Export(sheet);
    EXPECT_TRUE(run.ed.LastError().empty()) << run.ed.LastError();
    DemoResult result;
    result.cells = run.cells();
    for (int col = 3; col <= 6; ++col)
        result.widths.push_back(
            run.ed.WorkSheet().get("Columns", col).get("ColumnWidth").toDouble());
    run.ed.WorkBook().call("SaveAs", saveAs);
    // Row 13, column 3 is the first record's first cell, below the head lines on rows 10 to 12. If
    // the file holds no such cell, the colour stays empty.
    for (const auto& c : writers::testing::readWithPython(saveAs)["sheets"]
                             .toArray()[0]
                             .toObject()["cells"]
                             .toArray())
        if (c.toObject()["r"].toInt() == 13 && c.toObject()["c"].toInt() == 3)
            result.savedDataColor = c.toObject()["color"].toString().toStdString();
    // A workbook of its own shows the default sheet names, which the exported one may not, as its
    // sheet can be given a name.
    const Variant book = run.ed.ExcelApp().get("Workbooks").call("Add");
    result.firstSheet = book.get("ActiveSheet").get("Name").toString();
    result.addedSheet = book.get("Worksheets").call("Add").get("Name").toString();
    book.call("Close", false);
    run.ed.WorkBook().call("Close", false);
    return result;
}

// The in-process run comes first because registering Calc afterwards changes the provider for the
// second run.
TEST(CalcComponent, TheDemoExportIntoARunningCalcLooksAsInTheInProcessSpreadsheet) {
    REQUIRE_CALC();
    QTemporaryDir dir;
    serveInProcess();
    const DemoResult expected = runDemo(xoNewExcel, "", dir.filePath("in.xlsx").toStdString());

    calc::registerApplication(test_support::CalcProcess::shared().connection());
    const DemoResult got =
        runDemo(xoNewWorkBook, "Clientes", dir.filePath("calc.xlsx").toStdString());
    // Fatal, because the loop indexes both lists by the size of one. Each should hold 206 looks:
    // one for each of rows 10 and 11, then four for each of the 51 rows from 12 to 62.
    ASSERT_EQ(got.cells.size(), expected.cells.size());
    for (size_t i = 0; i < got.cells.size(); ++i)
        EXPECT_EQ(got.cells[i], expected.cells[i]) << "cell " << i;
    // Fixed values, since two exports that were wrong in the same way would still compare equal.
    EXPECT_EQ(got.cells[0][0], "String:Ejemplo");
    EXPECT_EQ(got.cells[0][4], "8421376");  // 0x808000 as the automation colour it was given
    // Dropping the last digit keeps the check free of Calc's language: "Sheet1" leaves "Sheet", so
    // the added sheet must be "Sheet2".
    const std::string stem = got.firstSheet.substr(0, got.firstSheet.size() - 1);
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"autofit_takes_the_whole_column",
         [&] {
             for (size_t i = 0; i < got.widths.size(); ++i)
                 EXPECT_NEAR(got.widths[i], expected.widths[i], 0.02) << "column " << i + 3;
         }},
        {"added_sheet_named_after_another_pattern", [&] { EXPECT_EQ(got.addedSheet, stem + "2"); }},
        {"data_font_saved_with_an_explicit_black",
         [&] { EXPECT_EQ(got.savedDataColor, expected.savedDataColor); }},
    };
    for (const auto& [fault, check] : faults) {
        SCOPED_TRACE(fault);
        check();
    }
}

// The order matters: each mode builds on what the one before left in front. The new sheet goes
// into base's workbook, and the active sheet is then that new one. All three share the workbook,
// so it is closed once.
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
    // The process id makes the pipe name one that no Calc is expected to listen on, so this test
    // needs no running Calc.
    calc::registerApplication("pipe,name=exceldatos-nobody-" + std::to_string(getpid()));
    for (TExcelOpen mode : {xoNewWorkBook, xoNewWorkSheet, xoActiveSheet}) {
        DemoExport run(mode);
        run.ed.SetConnected(true);
        EXPECT_FALSE(run.ed.Connected());
        // The bytes C2 BF are the inverted question mark in UTF-8. The literal is split there
        // because E is a hex digit and would be taken into the escape.
        EXPECT_EQ(run.ed.LastMessage(),
                  "Error.\xC2\xBF"
                  "Esta abierto Excel?");
        EXPECT_NE(run.ed.LastError().find("No LibreOffice Calc answers"), std::string::npos)
            << run.ed.LastError();
    }
}

}  // namespace

namespace {

// A document that is no spreadsheet brought to the front of the shared Calc by a Python script of
// its own (a second bridge of this process to Calc would share the provider's proxies); closed at
// the end.
class FrontDocument {
  public:
    // Blocks until the script prints a line starting with "ready", or until it ends or stays
    // silent for 30 seconds. Error output is merged in, so output() can tell why ready() is false.
    FrontDocument() {
        script_.setProcessChannelMode(QProcess::MergedChannels);
        script_.start("/usr/bin/python3",
                      {EXCELDATOS_SOURCE_DIR "/tests/calc/front_document.py",
                       QString::fromStdString(test_support::CalcProcess::shared().connection())});
        // One arrival can bring several lines but each pass reads one, so canReadLine keeps the
        // loop going for those already buffered.
        while (script_.waitForReadyRead(30000) || script_.canReadLine()) {
            const QByteArray line = script_.readLine();
            output_ += line.toStdString();
            if (line.startsWith("ready")) return;
        }
    }
    ~FrontDocument() {
        // End of file on its input is the only signal the script gets from here to finish.
        script_.closeWriteChannel();
        script_.waitForFinished(30000);
    }
    bool ready() const {
        return output_.rfind("ready", 0) == 0 || output_.find("\nready") != std::string::npos;
    }
    const std::string& output() const { return output_; }

  private:
    QProcess script_;
    std::string output_;
};

// The modes that write into the workbook in front refuse a Calc with no spreadsheet in front,
// saying why.
TEST(CalcComponent, TheModesOfTheWorkbookInFrontRefuseAFrontThatIsNoSpreadsheet) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    struct Case {
        const char* fault;
        TExcelOpen mode;
        bool textInFront;
        const char* expected;
    } cases[] = {
        {"active_sheet_with_a_text_document_in_front", xoActiveSheet, true, "is not a spreadsheet"},
        {"new_sheet_with_a_text_document_in_front", xoNewWorkSheet, true, "is not a spreadsheet"},
        {"active_sheet_with_no_document", xoActiveSheet, false, "has no active workbook"},
        {"new_sheet_with_no_document", xoNewWorkSheet, false, "has no active workbook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Declared before run, so it is destroyed after it and the text document stays open for
        // the whole attempt.
        std::optional<FrontDocument> text;
        if (c.textInFront) {
            text.emplace();
            ASSERT_TRUE(text->ready()) << text->output();
        }
        DemoExport run(c.mode);
        std::string error;
        // A refusal may be kept in LastError or thrown, and either is accepted. With no refusal
        // the text lacks the expected words and the case fails.
        try {
            run.ed.SetConnected(true);
            error = run.ed.LastError();
        } catch (const automation::AutomationError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Sheets continue in Calc as in the in-process spreadsheet: added after the one before, named
// after the first, with the head lines again and the records on from where they stopped.
TEST(CalcComponent, SheetsContinuePastTheLastRow) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport run(xoNewWorkBook);
    run.ed.SetOptions(run.ed.Options() | eoAutoFilter | eoContinueSheets);
    run.ed.SetMaxRows(30);  // head lines on rows 10 to 12, then 18 records a sheet
    run.ed.Export("Clientes");
    ASSERT_TRUE(run.ed.LastError().empty()) << run.ed.LastError();
    // The sample's 50 records at 18 a sheet make 18, 18 and 14, hence three sheets.
    const std::vector<std::string> names{"Clientes", "Clientes (2)", "Clientes (3)"};
    ASSERT_EQ(run.ed.WrittenSheets(), names);
    EXPECT_EQ(run.ed.SheetName(), "Clientes (3)");

    const Variant sheets = run.ed.WorkBook().get("Worksheets");
    const int first = Variant(sheets.get("Item", Variant(names[0]))).get("Index").toInt();
    // The export has moved the table's cursor, so it is rewound and then read in step with the
    // sheets, without a restart between them.
    run.table.First();
    for (size_t s = 0; s < names.size(); ++s) {
        SCOPED_TRACE(names[s]);
        const Variant sheet = sheets.get("Item", Variant(names[s]));
        EXPECT_EQ(sheet.get("Index").toInt(), first + static_cast<int>(s));
        EXPECT_EQ(sheet.get("Cells", 10, 3).get("Value").toString(), "Ejemplo");
        EXPECT_EQ(sheet.get("Cells", 11, 3).get("Value").toString(), "Subtítulo");
        EXPECT_EQ(sheet.get("Cells", 12, 3).get("Value").toString(), "NIF");
        EXPECT_TRUE(sheet.get("AutoFilterMode").toBool());
        for (int row = 13; row <= 30 && !run.table.Eof(); ++row, run.table.Next())
            EXPECT_EQ(sheet.get("Cells", row, 3).get("Value").toString(),
                      run.table.Fields(0).Value().toString())
                << row;
        EXPECT_TRUE(sheet.get("Cells", 31, 3).get("Value").isEmpty());
    }
    // With the row by row comparison, this shows that no record was left out after the last sheet.
    EXPECT_TRUE(run.table.Eof());
    run.ed.WorkBook().call("Close", false);
}

}  // namespace
