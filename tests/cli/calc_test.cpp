#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFile>
#include <QTemporaryDir>

#include "calc/calc.h"
#include "dbf_builder.h"
#include "tool_run.h"

namespace {

class CalcCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        DbfBuilder()
            .field("NIF", 'C', 9)
            .field("EDAD", 'N', 3)
            .record({"12345678Z", "42"})
            .record({"87654321X", "7"})
            .write(path("clientes.dbf").toStdString());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A run with EXCELDATOS_SPREADSHEET set to spreadsheet in the tool's environment.
    ToolRun run(const QStringList& args, const char* spreadsheet = nullptr) const {
        return runTool(args, dir_.path(), [spreadsheet] {
            if (spreadsheet) setenv("EXCELDATOS_SPREADSHEET", spreadsheet, 1);
        });
    }

    QTemporaryDir dir_;
};

// The spreadsheet is chosen before the source is read: a wrong choice is the error reported,
// not the missing table.
TEST_F(CalcCliTest, AWrongSpreadsheetIsAUsageErrorBeforeTheSourceIsRead) {
    const ToolRun r = run({"missing.dbf", "out.xlsx"}, "excel");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("EXCELDATOS_SPREADSHEET: unknown spreadsheet 'excel'"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(CalcCliTest, CalcInABuildWithoutItIsAUsageError) {
    if (calc::available()) GTEST_SKIP() << "this build has the Calc provider";
    for (const char* how : {"option", "environment"}) {
        SCOPED_TRACE(how);
        const bool option = std::string(how) == "option";
        const ToolRun r = option ? run({"--spreadsheet", "calc", "clientes.dbf", "out.xlsx"})
                                 : run({"clientes.dbf", "out.xlsx"}, "calc");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(
            r.err.find(std::string(option ? "--spreadsheet calc" : "EXCELDATOS_SPREADSHEET=calc") +
                       ": this build has no LibreOffice Calc provider"),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(QFile::exists(path("out.xlsx")));
    }
}

}  // namespace
