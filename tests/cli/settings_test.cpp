/*
 * Checks, without starting the tool, how a command line becomes a `cli::ExportOptions` and then
 * the settings of a `TExceldatos` component. The tests walk tables of cases: a program name is put
 * before the arguments, `ExportOptions::parse` reads them, and `configureComponent` passes the
 * result to a new component whose getters are compared with the row. The usage-error test stops at
 * `parse`, which has to throw. The spreadsheet choice also depends on two environment variables,
 * which are shared by the whole process, so those tests set them before parsing.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "component_settings.h"
#include "exceldatos/ExcelDatos.h"
#include "providers/providers.h"
#include "usage_error.h"

namespace {

using namespace exceldatos;

// The options and start row the command line gives the component.
TEST(ComponentSettings, LayoutOptionsAreOnUnlessPlainAndTheFirstRowIsNotLeftEmpty) {
    // Leaves out `eoTitleBar` because `--no-header` alone turns that one off: its row expects
    // exactly `shaped`, while the row without arguments expects `shaped | eoTitleBar`.
    const TExcelOpc shaped = TExcelOpc(eoAutoFit) | eoFreezeHeader | eoAutoFilter | eoTypedValues;
    // Added to each row's options at the comparison, since no row here passes
    // `--no-continue-sheets`.
    const TExcelOpc continued = TExcelOpc(eoContinueSheets);
    struct Case {
        QStringList args;
        TExcelOpc options;
        // Counted from zero, and with a title it is the row below the title: `-s 2,5` gives 5 - 1
        // = 4, and `-t` adds one to make 5. A condition alone adds nothing.
        int startY;
    } cases[] = {
        {{}, shaped | eoTitleBar, 0},
        {{"--plain"}, TExcelOpc(eoTitleBar) | eoTypedValues, 0},
        {{"--text-values"}, TExcelOpc(eoAutoFit) | eoFreezeHeader | eoAutoFilter | eoTitleBar, 0},
        {{"--plain", "--text-values"}, TExcelOpc(eoTitleBar), 0},
        {{"-t", "T"}, shaped | eoTitle | eoTitleBar, 1},
        {{"-c", "C", "-s", "2,5"}, shaped | eoCondition | eoTitleBar, 4},
        {{"-t", "T", "-s", "2,5", "--plain"}, TExcelOpc(eoTitle) | eoTitleBar | eoTypedValues, 5},
        {{"--no-header", "--plain"}, TExcelOpc(eoTypedValues), 0},
        {{"--no-header"}, shaped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList args =
            QStringList{"exceldatos-export"} + c.args + QStringList{"clientes.dbf", "out.xlsx"};
        // A new component for each case keeps options set by one row from reaching the next.
        TExceldatos ed;
        cli::configureComponent(ed, cli::ExportOptions::parse(args));
        // Compares the whole set, so an option that is on unexpectedly fails the case just as a
        // missing one does.
        EXPECT_EQ(ed.Options(), c.options | continued);
        EXPECT_EQ(ed.Start()->Y(), c.startY);
        EXPECT_EQ(ed.SheetsInNewWorkbook(), 1);
    }
}

// Sheets continue past the last row of OUTPUT's format, which the component is given when the
// spreadsheet's own sheet is larger; a .csv of LibreOffice Calc, written from one sheet, does not
// continue.
TEST(ComponentSettings, SheetsContinueAtTheFormatsLastRow) {
    struct Case {
        QStringList args;
        bool continues;
        // 0 where no limit is expected. 65536 is the number of rows an .xls sheet holds; it is
        // expected only when sheets continue, so the same .xls with `--no-continue-sheets` has 0.
        int maxRows;
    } cases[] = {
        {{"t.dbf", "o.xlsx"}, true, 0},
        {{"t.dbf", "o.ods"}, true, 0},
        {{"t.dbf", "o.xls"}, true, 65536},
        {{"--no-continue-sheets", "t.dbf", "o.xls"}, false, 0},
        {{"t.dbf", "o.csv"}, true, 0},
        {{"--spreadsheet", "calc", "--csv-raw", "t.dbf", "o.csv"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        TExceldatos ed;
        cli::configureComponent(ed, cli::ExportOptions::parse(QStringList{"x"} + c.args));
        // Tests the single bit, so a row need not list the other options its arguments turn on.
        EXPECT_EQ(bool(ed.Options() & eoContinueSheets), c.continues);
        EXPECT_EQ(ed.MaxRows(), c.maxRows);
    }
}

// EXCELDATOS_SPREADSHEET and EXCELDATOS_CALC_CONNECTION as one case sets them (nullptr: unset),
// unset again afterwards.
class SpreadsheetEnvironment {
  public:
    // Both variables are written or removed each time, so a case does not depend on what the test
    // run inherited. An empty string is not the same as null: it leaves the variable set but
    // empty.
    SpreadsheetEnvironment(const char* spreadsheet, const char* connection) {
        set("EXCELDATOS_SPREADSHEET", spreadsheet);
        set("EXCELDATOS_CALC_CONNECTION", connection);
    }
    // Runs at the end of each loop pass, also after `parse` has thrown. Earlier values are not put
    // back; both variables end up unset.
    ~SpreadsheetEnvironment() {
        unsetenv("EXCELDATOS_SPREADSHEET");
        unsetenv("EXCELDATOS_CALC_CONNECTION");
    }

  private:
    static void set(const char* name, const char* value) {
        // `setenv` needs a real string, so null takes the other branch. The final 1 replaces a
        // value that is already there.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

// Lets a `UsageError` pass through to the caller, which `UsageErrorsSayWhy` relies on.
cli::ExportOptions parse(const QStringList& args) {
    return cli::ExportOptions::parse(QStringList{"exceldatos-export"} + args);
}

// The command line overrides the environment; the connection is only Calc's; the open mode
// becomes the component's FormaAper, and OUTPUT may be left out only in a running Calc.
TEST(SpreadsheetChoice, OptionsAndEnvironmentChooseTheSpreadsheetTheConnectionAndTheMode) {
    // Taken from the provider, so the expected values follow its default connection if that
    // changes.
    const std::string pipe = providers::defaultConnection();
    struct Case {
        // A bad name here matters only when it is used: "bogus" passes when `--spreadsheet calc`
        // overrides it, while "excel" without that option is a usage error in the next test.
        const char* envSpreadsheet;
        const char* envConnection;
        QStringList args;
        std::string provider;
        // Empty for the in-process spreadsheet, even when the environment names a connection.
        std::string connection;
        TExceldatos::TExcelOpen mode;
        std::string output;
    } cases[] = {
        {nullptr, nullptr, {"t.dbf", "o.xlsx"}, providers::kInProcess, "", xoNewExcel, "o.xlsx"},
        {"", "pipe,name=x", {"t.dbf", "o.xlsx"}, providers::kInProcess, "", xoNewExcel, "o.xlsx"},
        {"calc", nullptr, {"t.dbf", "o.ods"}, providers::kCalc, pipe, xoNewExcel, "o.ods"},
        {"Calc",
         "pipe,name=x",
         {"t.dbf", "o.xls"},
         providers::kCalc,
         "pipe,name=x",
         xoNewExcel,
         "o.xls"},
        {"calc",
         nullptr,
         {"--spreadsheet", "in-process", "t.dbf", "o.xlsx"},
         providers::kInProcess,
         "",
         xoNewExcel,
         "o.xlsx"},
        {"bogus",
         nullptr,
         {"--spreadsheet", "calc", "t.dbf", "o.xlsx"},
         providers::kCalc,
         pipe,
         xoNewExcel,
         "o.xlsx"},
        {nullptr,
         "pipe,name=x",
         {"--spreadsheet", "calc", "--calc-connection", "socket,host=localhost,port=2002",
          "--open-mode", "new-book", "t.dbf"},
         providers::kCalc,
         "socket,host=localhost,port=2002",
         TExceldatos::xoNewWorkBook,
         ""},
        {"calc",
         nullptr,
         {"--open-mode", "new-sheet", "t.dbf", "o.xlsx"},
         providers::kCalc,
         pipe,
         TExceldatos::xoNewWorkSheet,
         "o.xlsx"},
        {"calc",
         nullptr,
         {"--open-mode", "active-sheet", "t.dbf"},
         providers::kCalc,
         pipe,
         TExceldatos::xoActiveSheet,
         ""},
        {"calc",
         nullptr,
         {"--open-mode", "new-excel", "--csv-raw", "t.dbf", "o.csv"},
         providers::kCalc,
         pipe,
         xoNewExcel,
         "o.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Has to be a named object created before `parse`: a temporary would be destroyed at the
        // end of this statement, and the variables would be unset again before they were read.
        SpreadsheetEnvironment environment(c.envSpreadsheet, c.envConnection);
        const cli::ExportOptions o = parse(c.args);
        EXPECT_EQ(o.spreadsheet, c.provider);
        EXPECT_EQ(o.calcConnection, c.connection);
        EXPECT_EQ(o.output, c.output);
        TExceldatos ed;
        cli::configureComponent(ed, o);
        EXPECT_EQ(ed.FormaAper(), c.mode);
    }
}

TEST(SpreadsheetChoice, UsageErrorsSayWhy) {
    struct Case {
        const char* envSpreadsheet;
        QStringList args;
        // Only a part of the message, searched for anywhere in the text. The wording depends on
        // the mode: without files, `new-book` asks for SOURCE alone, while `new-excel` with just a
        // table asks for SOURCE and OUTPUT.
        const char* message;
    } cases[] = {
        {"excel",
         {"t.dbf", "o.xlsx"},
         "EXCELDATOS_SPREADSHEET: unknown spreadsheet 'excel' (known: in-process, calc)"},
        {nullptr,
         {"--spreadsheet", "gnumeric", "t.dbf", "o.xlsx"},
         "--spreadsheet: unknown spreadsheet 'gnumeric'"},
        {nullptr,
         {"--open-mode", "new-book", "t.dbf", "o.xlsx"},
         "--open-mode new-book: the in-process spreadsheet lives only as long as this run"},
        {"calc",
         {"--spreadsheet", "in-process", "--open-mode", "active-sheet", "t.dbf"},
         "--open-mode active-sheet: the in-process spreadsheet"},
        {"calc",
         {"--open-mode", "newbook", "t.dbf"},
         "--open-mode 'newbook': expected new-excel, new-book, new-sheet or active-sheet"},
        {"calc",
         {"t.dbf"},
         "SOURCE and OUTPUT are required: with --open-mode new-excel the Calc started"},
        {"calc", {"--open-mode", "new-book"}, "SOURCE is required"},
        {"calc", {"--open-mode", "new-book", "t.dbf", "o.xlsx", "x"}, "too many arguments"},
        {nullptr,
         {"--calc-connection", "pipe,name=x", "t.dbf", "o.xlsx"},
         "--calc-connection: only LibreOffice Calc is reached through a connection"},
        {"calc",
         {"--calc-connection", " ", "t.dbf", "o.xlsx"},
         "--calc-connection: the connection is empty"},
        {nullptr, {"t.dbf", "o.txt"}, "must end in .xlsx, .xls, .ods or .csv to name the format"},
        {"calc", {"t.dbf", "o.txt"}, "must end in .xlsx, .xls, .ods or .csv"},
        {"calc",
         {"--open-mode", "new-book", "t.dbf", "o.csv"},
         "OUTPUT 'o.csv': LibreOffice Calc writes text cells that begin with = + - @ as they are"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        SpreadsheetEnvironment environment(c.envSpreadsheet, nullptr);
        try {
            parse(c.args);
            // Reached only if `parse` accepts the arguments. It records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no usage error";
        } catch (const cli::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
