/*
 * Runs the command-line tool with Calc as its spreadsheet and checks its exit status, its output,
 * the files and the processes left behind. In the first two tests the tool is given no connection;
 * in the last it attaches to the shared Calc, which the test drives at the same time to see the
 * tool's changes live. Saved files are read back without Calc.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "automation/registry.h"
#include "automation/variant.h"
#include "calc_cli_test.h"
#include "calc_fixture.h"
#include "calc_provider.h"
#include "file_readers.h"
#include "process_list.h"
#include "providers/providers.h"

namespace {

using automation::Variant;
using test_support::CalcProcess;
using test_support::processMentions;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// new-excel starts a Calc of its own, saves OUTPUT and closes it: no process left running on
// its profile (kept under the run's TMPDIR), the profile removed, no lock file beside OUTPUT.
TEST_F(CalcCliTest, NewExcelSavesOutputAndEndsTheCalcItStarted) {
    SKIP_WITHOUT_CALC_PROVIDER();
    // A folder of this test's own, so that a process or profile found there can only come from
    // these runs and not from a Calc of a test running beside it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("tmp"));
    const std::string tmp = path("tmp").toStdString();
    for (const char* output : {"out.xlsx", "out.ods"}) {
        SCOPED_TRACE(output);
        const ToolRun r = run({"--spreadsheet", "calc", "-t", "Clientes", "clientes.dbf", output},
                              {{"TMPDIR", tmp}});
        ASSERT_EQ(r.status, 0) << r.err;
        // The headless Calc cannot keep the frozen header: the result line says so.
        EXPECT_NE(r.out.find("without the frozen header"), std::string::npos) << r.out;
        EXPECT_FALSE(processMentions(tmp));
        EXPECT_TRUE(QDir(path("tmp")).isEmpty());
        // The pattern has a wildcard on both sides and hidden files are listed, so a leftover
        // ".~lock.out.xlsx#" would show up as a second entry.
        EXPECT_EQ(
            QDir(dir_.path()).entryList({QString("*%1*").arg(output)}, QDir::Files | QDir::Hidden),
            QStringList{output});
    }
    const auto cells = lines(readWorkbook(path("out.xlsx")));
    // The title takes row 1 and the field names row 2, so the records start at row 3 and B4 is the
    // EDAD of the second one.
    for (const char* cell : {"A1|Clientes|", "A2|NIF|", "A3|12345678Z|", "B4|7|"})
        EXPECT_TRUE(hasLineStarting(cells, cell)) << cell;
    QFile ods(path("out.ods"));
    ASSERT_TRUE(ods.open(QIODevice::ReadOnly));
    // The type is stored uncompressed as the first zip member: a 30-byte header, the 8 letters of
    // "mimetype" and 46 of content end at byte 84, within the 100 read.
    EXPECT_TRUE(ods.read(100).contains("application/vnd.oasis.opendocument.spreadsheet"));
}

// Several sources and a split go into sheets of one Calc workbook, named as with the in-process
// spreadsheet.
TEST_F(CalcCliTest, SeveralSheetsGoIntoOneCalcWorkbook) {
    SKIP_WITHOUT_CALC_PROVIDER();
    ASSERT_TRUE(QFile::copy(path("clientes.dbf"), path("ventas_2024.dbf")));
    ToolRun r = run({"--spreadsheet", "calc", "clientes.dbf", "ventas_2024.dbf", "libro.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({"--spreadsheet", "calc", "--split-by", "EDAD", "clientes.dbf", "edades.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject books = writers::testing::readWorkbooksWithPython(
        {path("libro.xlsx").toStdString(), path("edades.xlsx").toStdString()});
    // The split sheets come as 7, 42, which is neither the order of the records (42 is first) nor
    // that of text, where "42" sorts before "7".
    for (const auto& [book, names] :
         {std::pair{"libro.xlsx", QStringList{"clientes", "ventas_2024"}},
          std::pair{"edades.xlsx", QStringList{"7", "42"}}}) {
        SCOPED_TRACE(book);
        QStringList got;
        for (const QJsonValue& sheet : books[path(book)].toArray()) got << sheet["name"].toString();
        EXPECT_EQ(got, names);
    }
}

// new-book and new-sheet add to the running Calc, which stays running with every workbook.
TEST_F(CalcCliTest, NewBookAndNewSheetAddToTheRunningCalcWhichStaysOpen) {
    SKIP_WITHOUT_CALC_PROVIDER();
    REQUIRE_CALC();
    const std::string connection = CalcProcess::shared().connection();
    // Served on the same connection that the tool is given below, so this process and the tool
    // work on one Calc.
    providers::serve(providers::kCalc, connection);
    Variant app = automation::getActiveObject("Excel.Application");
    Variant book = app.get("Workbooks").call("Add");
    // Counted beforehand because the number of sheets in a new workbook is not assumed.
    const int sheets = book.get("Worksheets").get("Count").toInt();
    // Ends with the option name, so the first argument that each run appends is the mode.
    const QStringList attach = {"--spreadsheet", "calc", "--calc-connection",
                                QString::fromStdString(connection), "--open-mode"};

    ToolRun r = run(attach + QStringList{"new-sheet", "clientes.dbf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(book.get("Worksheets").get("Count").toInt(), sheets + 1);
    // No title is given here, so the field names are in row 1 and the first record is in row 2.
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 2, 1).get("Value"), Variant("12345678Z"));

    r = run(attach + QStringList{"new-book", "clientes.dbf", "libro.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The workbook added above and the tool's own: this holds only if the shared Calc had none
    // open when the test began.
    EXPECT_EQ(app.get("Workbooks").get("Count").toInt(), 2);
    EXPECT_EQ(app.get("ActiveWorkbook").get("Name").toString(), "libro.xlsx");
    EXPECT_TRUE(hasLineStarting(lines(readWorkbook(path("libro.xlsx"))), "A3|87654321X|"));
    // Signal 0 delivers nothing; it only asks whether the process exists.
    EXPECT_EQ(::kill(CalcProcess::shared().pid(), 0), 0);

    app.get("ActiveWorkbook").call("Close", false);
    book.call("Close", false);
    app.call("Quit");
}

}  // namespace
