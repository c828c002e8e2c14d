#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "automation/registry.h"
#include "automation/variant.h"
#include "calc_cli_test.h"
#include "calc_fixture.h"
#include "calc_provider.h"
#include "providers/providers.h"

namespace {

using automation::Variant;
using test_support::CalcProcess;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// The spreadsheet is chosen before the source is read: a wrong choice is the error reported,
// not the missing table.
TEST_F(CalcCliTest, AWrongSpreadsheetIsAUsageErrorBeforeTheSourceIsRead) {
    const ToolRun r = run({"missing.dbf", "out.xlsx"}, {{"EXCELDATOS_SPREADSHEET", "excel"}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("EXCELDATOS_SPREADSHEET: unknown spreadsheet 'excel'"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// Without LibreOffice (a plugin folder with no plugin), or in a build without the Calc
// provider, the in-process export runs and Calc is a usage error with the reason.
TEST_F(CalcCliTest, WithoutTheCalcPluginInProcessExportsRunAndCalcIsAUsageError) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("no-plugins"));
    const Environment noPlugins = {{"EXCELDATOS_PLUGIN_DIR", path("no-plugins").toStdString()}};
    const std::string why = ": " + test_support::calcRefusalWithoutPlugin();
    const ToolRun inProcess = run({"clientes.dbf", "in-process.xlsx"}, noPlugins);
    EXPECT_EQ(inProcess.status, 0) << inProcess.err;
    EXPECT_TRUE(QFile::exists(path("in-process.xlsx")));
    for (const char* how : {"option", "environment"}) {
        SCOPED_TRACE(how);
        const bool option = std::string(how) == "option";
        Environment environment = noPlugins;
        if (!option) environment.emplace_back("EXCELDATOS_SPREADSHEET", "calc");
        const ToolRun r =
            run(option ? QStringList{"--spreadsheet", "calc", "clientes.dbf", "out.xlsx"}
                       : QStringList{"clientes.dbf", "out.xlsx"},
                environment);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(
            r.err.find(std::string(option ? "--spreadsheet calc" : "EXCELDATOS_SPREADSHEET=calc") +
                       why),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(QFile::exists(path("out.xlsx")));
    }
}

// An attach mode with nothing listening on the connection: the component's message with the
// reason, status 1, nothing written.
TEST_F(CalcCliTest, NothingListeningIsTheComponentsMessageAndStatusOne) {
    SKIP_WITHOUT_CALC_PROVIDER();
    const QString nobody = "pipe,name=exceldatos-nobody-" + QString::number(getpid());
    for (const char* mode : {"new-book", "new-sheet", "active-sheet"}) {
        SCOPED_TRACE(mode);
        const ToolRun r = run({"--spreadsheet", "calc", "--calc-connection", nobody, "--open-mode",
                               mode, "clientes.dbf", "out.xlsx"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Error.\xC2\xBF"
                             "Esta abierto Excel?: "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(nobody.toStdString()), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(QFile::exists(path("out.xlsx")));
    }
}

// The records go into the sheet in front of the running Calc, which keeps the workbook open
// with what it held; OUTPUT is where Calc saves it, read back with openpyxl.
TEST_F(CalcCliTest, ActiveSheetOfTheRunningCalcIsWrittenAndStaysOpen) {
    SKIP_WITHOUT_CALC_PROVIDER();
    REQUIRE_CALC();
    const QString connection = QString::fromStdString(CalcProcess::shared().connection());
    providers::serve(providers::kCalc, connection.toStdString());
    Variant app = automation::getActiveObject("Excel.Application");
    Variant book = app.get("Workbooks").call("Add");
    book.get("ActiveSheet").put("Cells", 1, 5, "kept");
    // Read back, so that the write has reached Calc before the tool attaches.
    ASSERT_EQ(book.get("ActiveSheet").get("Cells", 1, 5).get("Value"), Variant("kept"));
    const QStringList attach = {"--spreadsheet", "calc",        "--calc-connection",
                                connection,      "--open-mode", "active-sheet"};

    // The tests' headless Calc shows no window, so it keeps no frozen header: the line says so.
    const std::string unfrozen =
        " (without the frozen header: LibreOffice Calc keeps no frozen rows in a workbook it does "
        "not show)\n";
    ToolRun r = run(attach + QStringList{"-s", "1,2", "clientes.dbf", "out.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 records exported from clientes.dbf to out.xlsx" + unfrozen);
    const auto cells = lines(readWorkbook(path("out.xlsx")));
    for (const char* cell :
         {"A2|NIF|", "B2|EDAD|", "A3|12345678Z|", "B3|42|", "A4|87654321X|", "B4|7|", "E1|kept|"})
        EXPECT_TRUE(hasLineStarting(cells, cell)) << cell;
    EXPECT_EQ(book.get("Name").toString(), "out.xlsx");

    r = run(attach + QStringList{"-s", "1,10", "clientes.dbf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = book.get("ActiveSheet").get("Name").toString();
    EXPECT_EQ(r.out, "2 records exported from clientes.dbf to the sheet '" + sheet +
                         "' of 'out.xlsx' in LibreOffice Calc" + unfrozen);
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 11, 1).get("Value"), Variant("12345678Z"));
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 3, 1).get("Value"), Variant("12345678Z"));
    book.call("Close", false);
    app.call("Quit");
}

}  // namespace
