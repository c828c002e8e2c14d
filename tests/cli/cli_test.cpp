#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "exceldatos/terminal_text.h"
#include "tool_run.h"

namespace {

// Three clients: an accented name stored as byte 0xA4 (cp1252 "¤", cp850 "ñ"), an empty age and
// an empty date.
void writeClientes(const QString& path) {
    DbfBuilder()
        .field("NIF", 'C', 9)
        .field("NOMBRE", 'C', 20)
        .field("EDAD", 'N', 3)
        .field("SALDO", 'N', 8, 2)
        .field("ALTA", 'D', 8)
        .record({"12345678Z", "Mu\xA4oz", "42", "1500.25", "20240115"})
        .record({"87654321X", "Ana", "", "-12.50", "20240229"})
        .record({"11111111H", "Luis", "7", "0.00", ""})
        .write(path.toStdString());
}

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        writeClientes(path("clientes.dbf"));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const std::string& bytes) const {
        DbfBuilder::writeFile(path(name).toStdString(), bytes);
    }
    std::string read(const QString& name) const {
        return DbfBuilder::readFile(path(name).toStdString());
    }
    ToolRun run(QStringList args) const { return runTool(args, dir_.path()); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // Only the output and the table: no temporary file left beside them.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
};

struct OptionCase {
    const char* what;
    QStringList args;
    const char* output;
    std::vector<std::string> present;  // prefixes of cell lines that must be there
    std::vector<std::string> absent;   // prefixes that must not
};

// Cell lines read "CELL|value|font|size|style|colour". The title and condition keep the
// worksheet's face (Arial): their font name is not applied.
const std::vector<OptionCase> kOptionCases = {
    {"defaults: header on the first row, typed values",
     {},
     "out.xlsx",
     {"sheet|Hoja1", "A1|NIF|", "B1|NOMBRE|", "E1|ALTA|", "A2|12345678Z|Arial|10||",
      "B2|Mu\xC2\xA4oz|", "C2|42|", "D2|1500.25|", "E2|2024-01-15|", "D3|-12.5|", "E3|2024-02-29|",
      "A4|11111111H|"},
     {"C3|", "E4|", "A5|"}},
    {"a condition without a title on the first row",
     {"-c", "Todas"},
     "out.xlsx",
     {"A1|Todas|", "A2|NIF|", "A3|12345678Z|"},
     {"A6|"}},
    {"title and condition with their default fonts",
     {"-t", "  Clientes  ", "-c", "Todas las provincias"},
     "out.xlsx",
     {"A1|Clientes|Arial|18|b|FF0000", "A2|Todas las provincias|Arial|18|b|FF0000", "A3|NIF|",
      "A4|12345678Z|"},
     {"B1|", "A7|"}},
    {"empty condition uses no row", {"-t", "T", "-c", ""}, "out.xlsx", {"A1|T|", "A2|NIF|"}, {}},
    {"no header", {"--no-header"}, "out.xlsx", {"A1|12345678Z|", "A3|11111111H|"}, {"A4|"}},
    {"chosen fields keep the table's order",
     {"-f", "edad,NIF"},
     "out.xlsx",
     {"A1|NIF|", "B1|EDAD|", "A2|12345678Z|", "B2|42|"},
     {"C1|", "C2|"}},
    {"start cell",
     {"-s", "3,5", "-t", "T"},
     "out.xlsx",
     {"C5|T|", "C6|NIF|", "C7|12345678Z|"},
     {"A1|", "A6|"}},
    {"sheet name", {"--sheet", "Datos 2024"}, "out.xlsx", {"sheet|Datos 2024"}, {}},
    {"fonts",
     {"-t", "T", "-c", "C", "--font", "Courier New,12,bold,italic,#00FF00", "--title-font",
      "Times,20,underline,#0000FF", "--condition-font", "Times,9"},
     "out.xlsx",
     {"A1|T|Arial|20|u|0000FF", "A2|C|Arial|9||FF0000", "A4|12345678Z|Courier New|12|bi|00FF00"},
     {}},
    {"code page forced", {"--encoding", "cp850"}, "out.xlsx", {"B2|Mu\xC3\xB1oz|"}, {}},
    {".xls with title, fonts and sheet name",
     {"-t", "Clientes", "--sheet", "Datos", "--font", "Arial,10,bold"},
     "out.xls",
     {"sheet|Datos", "A1|Clientes|Arial|18|b|FF0000", "A2|NIF|", "A3|12345678Z|Arial|10|b|",
      "B3|Mu\xC2\xA4oz|", "C3|42|", "D4|-12.5|", "E3|2024-01-15|"},
     {"C4|"}},
};

TEST_F(CliTest, OptionsShapeTheWrittenFile) {
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(c.output));
        QStringList args = c.args;
        args << "clientes.dbf" << c.output;
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto cells = lines(readWorkbook(path(c.output)));
        ASSERT_FALSE(cells.empty()) << "unreadable " << c.output;
        for (const std::string& p : c.present)
            EXPECT_TRUE(hasLineStarting(cells, p)) << "missing " << p << "\n" << r.err;
        for (const std::string& p : c.absent) EXPECT_FALSE(hasLineStarting(cells, p)) << p;
    }
}

TEST_F(CliTest, CsvHoldsTheSameLayout) {
    const ToolRun r = run({"-t", "Clientes", "-f", "NIF,EDAD", "clientes.dbf", "out.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    QFile f(path("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto rows = lines(f.readAll().toStdString());
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].substr(0, 11),
              "\xEF\xBB\xBF"
              "Clientes");
    EXPECT_EQ(rows[1].substr(0, 8), "NIF,EDAD");
    EXPECT_EQ(rows[2].substr(0, 12), "12345678Z,42");
    EXPECT_EQ(rows[3].substr(0, 10), "87654321X,");
}

// Without a terminal on standard error, a run prints only its result line; -q not even that.
TEST_F(CliTest, PrintsOnlyTheResultWithoutATerminal) {
    ToolRun r = run({"-t", "T", "clientes.dbf", "out.xlsx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "3 records exported from clientes.dbf to out.xlsx\n");

    r = run({"-q", "clientes.dbf", "out.xlsx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
}

TEST_F(CliTest, ShowsProgressOnATerminal) {
    const auto text = runToolOnTerminal({"clientes.dbf", "out.xlsx"}, dir_.path());
    if (!text) GTEST_SKIP() << "no pseudo-terminal";
    EXPECT_NE(text->find("3/3 records"), std::string::npos) << *text;
    EXPECT_NE(text->find("/s"), std::string::npos) << *text;
    EXPECT_NE(text->find("left"), std::string::npos) << *text;
    EXPECT_NE(text->find("Saving out.xlsx"), std::string::npos) << *text;
    EXPECT_TRUE(exists("out.xlsx"));

    const auto quiet = runToolOnTerminal({"-q", "clientes.dbf", "q.xlsx"}, dir_.path());
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->find("records"), std::string::npos) << *quiet;
    EXPECT_TRUE(exists("q.xlsx"));
}

struct UsageCase {
    QStringList args;
    const char* message;
};

TEST_F(CliTest, UsageErrorsEndWithStatusTwoAndWriteNothing) {
    const std::vector<UsageCase> cases = {
        {{}, "SOURCE and OUTPUT are required"},
        {{"clientes.dbf"}, "SOURCE and OUTPUT are required"},
        {{"clientes.dbf", "out.xlsx", "more"}, "too many arguments"},
        {{"--bogus", "clientes.dbf", "out.xlsx"}, "bogus"},
        {{"clientes.dbf", "out.odt"}, "must end in .xlsx, .xls, .ods or .csv"},
        {{"-s", "0,1", "clientes.dbf", "out.xlsx"}, "--start '0,1'"},
        {{"-s", "3", "clientes.dbf", "out.xlsx"}, "--start '3'"},
        {{"--font", "Arial", "clientes.dbf", "out.xlsx"}, "the size is missing"},
        {{"--font", "Arial,0", "clientes.dbf", "out.xlsx"}, "the size must be"},
        {{"--title-font", "Arial,10,shiny", "clientes.dbf", "out.xlsx"}, "'shiny'"},
        {{"--font", "Arial,10,#12345", "clientes.dbf", "out.xlsx"}, "'#12345'"},
        {{"-f", "NIF,,EDAD", "clientes.dbf", "out.xlsx"}, "a field name is empty"},
        {{"-f", "NIF,PHONE", "clientes.dbf", "out.xlsx"}, "no field named PHONE"},
        {{"--encoding", "klingon", "clientes.dbf", "out.xlsx"}, "klingon"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists("out.xlsx"));
    }
}

TEST_F(CliTest, HelpAndVersionSucceed) {
    ToolRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--condition-font"), std::string::npos);
    r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("exceldatos-export ", 0), 0u) << r.out;
}

// Messages, help and the result line speak the user's language; the C locale gives the English
// source texts exactly, and exit statuses, file names and numbers stay as they are.
TEST_F(CliTest, MessagesFollowTheUsersLanguage) {
    struct Case {
        const char* lang;
        QStringList args;
        int status;
        std::string out;  // the whole of standard output, or its start for --help
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        {"C",
         {},
         2,
         "",
         "exceldatos-export: SOURCE and OUTPUT are required\n"
         "Try 'exceldatos-export --help'.\n"},
        {"es_ES.UTF-8",
         {},
         2,
         "",
         "exceldatos-export: Faltan ORIGEN y SALIDA\n"
         "Pruebe 'exceldatos-export --help'.\n"},
        {"es_ES.UTF-8",
         {"--bogus", "clientes.dbf", "out.xlsx"},
         2,
         "",
         "exceldatos-export: Opción desconocida «bogus».\n"
         "Pruebe 'exceldatos-export --help'.\n"},
        {"C",
         {"clientes.dbf", "out.xlsx"},
         0,
         "3 records exported from clientes.dbf to out.xlsx\n",
         ""},
        {"es_ES.UTF-8",
         {"clientes.dbf", "out.xlsx"},
         0,
         "3 registros exportados de clientes.dbf a out.xlsx\n",
         ""},
        {"es_ES.UTF-8",
         {"missing.dbf", "out.xlsx"},
         2,
         "",
         "exceldatos-export: No se puede abrir la tabla " + path("missing.dbf").toStdString() +
             ": No existe el fichero o el directorio.\n"},
        {"C",
         {"--help"},
         0,
         "Usage: exceldatos-export [options] SOURCE... OUTPUT\nExports the",
         ""},
        {"es_ES.UTF-8",
         {"--help"},
         0,
         "Uso: exceldatos-export [opciones] SOURCE... OUTPUT\nExporta los registros",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.args.join(' ').toStdString());
        const char* lang = c.lang;
        const ToolRun r = runTool(c.args, dir_.path(), [lang] {
            unsetenv("LANGUAGE");
            unsetenv("LC_MESSAGES");
            setenv("LC_ALL", lang, 1);
        });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CliTest, TablesThatCannotBeOpenedEndWithStatusTwo) {
    DbfBuilder::writeFile(path("damaged.dbf").toStdString(), std::string("\x03\x7c\x05", 3));
    struct Case {
        const char* table;
        const char* message;
    };
    for (const Case& c : {Case{"missing.dbf", "missing.dbf can't be opened: No such file"},
                          Case{"damaged.dbf", "damaged.dbf"}}) {
        SCOPED_TRACE(c.table);
        const ToolRun r = run({c.table, "out.xlsx"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(exists("out.xlsx"));
    }
}

TEST_F(CliTest, UnwritableOutputEndsWithStatusOne) {
    const ToolRun r = run({"clientes.dbf", "no/such/folder/out.xlsx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no/such/folder/out.xlsx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// A failed export is reported with the component's message and the reason behind it, and
// leaves an existing file as it was; a failed save leaves no temporary file behind.
TEST_F(CliTest, FailedRunsKeepTheOldFile) {
    {
        QFile old(path("out.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A sheet name the spreadsheet refuses is refused before the export.
    ToolRun r = run({"--sheet", "a/b", "clientes.dbf", "out.xlsx"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("exceldatos-export: --sheet: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("'a/b'"), std::string::npos) << r.err;

    // Past the .xls column limit (rows go on in further sheets, columns do not): the export
    // succeeds, the save fails.
    r = run({"-s", "256,1", "clientes.dbf", "out.xls"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out.xls"), std::string::npos) << r.err;

    QFile old(path("out.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(files(), QStringList({"clientes.dbf", "out.xlsx"}));
}

// ---- Faults found by running the tool from outside ----

// With no --font the data cells were written in the component's "MS Sans Serif" 8, which no
// Linux machine has; --help named the program by the full path it was started from.
TEST_F(CliTest, DataFontWasMsSansSerifAndHelpShowedThePath) {
    for (const char* output : {"out.xlsx", "out.xls"}) {
        SCOPED_TRACE(output);
        const ToolRun r = run({"clientes.dbf", output});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto cells = lines(readWorkbook(path(output)));
        EXPECT_TRUE(hasLineStarting(cells, "A2|12345678Z|Arial|10||"));
        EXPECT_TRUE(hasLineStarting(cells, "C4|7|Arial|10||"));
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.out.rfind("Usage: exceldatos-export [options] SOURCE... OUTPUT\n", 0), 0u)
        << help.out;
    EXPECT_NE(help.out.find("--csv-raw"), std::string::npos);
}

// "exceldatos-export t.xls t.xls", or an OUTPUT linked to the table or its memo file, replaced
// the table with the workbook.
TEST_F(CliTest, OutputOverTheTableDestroyedIt) {
    DbfBuilder::writeFile(path("t.xls").toStdString(), read("clientes.dbf"));
    write("CLIENTES.DBT", "memo");
    ASSERT_EQ(symlink("clientes.dbf", path("link.csv").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("CLIENTES.DBT", path("memo.xlsx").toLocal8Bit().constData()), 0);
    ASSERT_EQ(link(path("clientes.dbf").toLocal8Bit().constData(),
                   path("hard.xls").toLocal8Bit().constData()),
              0);
    const std::string table = read("clientes.dbf");
    struct Case {
        QStringList args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"t.xls", "t.xls"}, "is the table"},
        {{"t.xls", "./sub/../t.xls"}, "is the table"},
        {{"clientes.dbf", "link.csv"}, "is the table"},
        {{"clientes", "hard.xls"}, "is the table"},
        {{"clientes.dbf", "memo.xlsx"}, "is the memo file"},
    };
    QDir(dir_.path()).mkdir("sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read("clientes.dbf"), table);
    EXPECT_EQ(read("t.xls"), table);
    EXPECT_EQ(read("CLIENTES.DBT"), "memo");
    QStringList left = files();
    left.sort();
    EXPECT_EQ(left, QStringList({"CLIENTES.DBT", "clientes.dbf", "hard.xls", "link.csv",
                                 "memo.xlsx", "t.xls"}));
}

// A table whose workbook is well over 8 KiB in every format: unique texts and numbers.
void writeManyClientes(const QString& path) {
    DbfBuilder table;
    table.field("NIF", 'C', 9).field("NOMBRE", 'C', 20).field("SALDO", 'N', 10, 2);
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(10000000 + i * 7919);
        table.record({n + "Z", "Cliente " + n, std::to_string(i) + ".25"});
    }
    table.write(path.toStdString());
}

void limitFileSize() {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Past a file-size limit the tool died of SIGXFSZ with no message, leaving the temporary file of
// an .xlsx; the failed write is now reported like a full disk, and the old file stays.
TEST_F(CliTest, FileSizeLimitKilledTheToolSilently) {
    writeManyClientes(path("muchos.dbf"));
    for (const char* output : {"out.xlsx", "out.xls", "out.csv"}) {
        SCOPED_TRACE(output);
        write(output, "old");
        const ToolRun r = runTool({"muchos.dbf", output}, dir_.path(), limitFileSize);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(output), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read(output), "old");
        EXPECT_EQ(files(), QStringList({"clientes.dbf", "muchos.dbf", output}));
        QFile::remove(path(output));
    }
}

// A result line that could not be written (standard output on a full device) ended with 0.
TEST_F(CliTest, UnwritableResultLineWasSuccess) {
    const ToolRun r = runTool({"clientes.dbf", "out.xlsx"}, dir_.path(), [] {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full >= 0) dup2(full, STDOUT_FILENO);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}

// A tab in --sheet silently became a blank; a font name longer than a workbook holds failed the
// export (status 1) instead of being refused as a usage error.
TEST_F(CliTest, TabInSheetAndLongFontNameWereNotUsageErrors) {
    const std::string longName(256, 'A');
    const std::vector<UsageCase> cases = {
        {{"--sheet", "Datos\t2024", "clientes.dbf", "out.xlsx"},
         "--sheet: the worksheet name contains a tab"},
        {{"--sheet", "Datos\n2024", "clientes.dbf", "out.xlsx"}, "control character 10"},
        {{"--font", QString::fromStdString(longName + ",10"), "clientes.dbf", "out.xlsx"},
         "longer than 255 bytes"},
        {{"--title-font", QString::fromStdString(longName + ",10"), "clientes.dbf", "out.xlsx"},
         "longer than 255 bytes"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(exists("out.xlsx"));
    }
    EXPECT_EQ(run({"--font", QString::fromStdString(std::string(255, 'A') + ",10"), "clientes.dbf",
                   "out.xlsx"})
                  .status,
              0);
}

// Escape sequences in a field name or a .cpg file reached the terminal raw in the warnings.
TEST_F(CliTest, TableTextReachedTheTerminalRaw) {
    DbfBuilder()
        .field("N\x1B]0;x\x07", 'N', 5)
        .record({"abc"})
        .write(path("raro.dbf").toStdString());
    write("raro.cpg",
          "\x1B[2Jcp\x9B"
          "1m");
    const ToolRun r = run({"--no-header", "raro.dbf", "out.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1B\x07\x9B"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("N\\x1B]0;x\\x07"), std::string::npos) << r.err;
    // The table shows the .cpg's bytes that are no text as '?' before they reach us.
    EXPECT_NE(r.err.find("?[2Jcp?1m"), std::string::npos) << r.err;
}

// Text cells beginning with = + - @ reached a spreadsheet opening the .csv as formulas; numbers,
// and text that is a number as written, must stay as they are. --csv-raw writes text unchanged.
TEST_F(CliTest, CsvTextRanAsFormulas) {
    DbfBuilder()
        .field("TEXTO", 'C', 30)
        .field("NUM", 'N', 6, 1)
        .record({"=HYPERLINK(\"http://x\")", "-2.5"})
        .record({"+34 600", "3"})
        .record({"-2.5", ""})
        .record({"@SUM(A1)", ""})
        .record({"-12345678901234567890", ""})
        .write(path("f.dbf").toStdString());
    const std::string rows =
        "TEXTO,NUM\r\n"
        "\"%=HYPERLINK(\"\"http://x\"\")\",-2.5\r\n"
        "%+34 600,3\r\n"
        "-2.5,\r\n"
        "%@SUM(A1),\r\n"
        "-12345678901234567890,\r\n";
    auto expected = [&](const char* guard) {
        std::string text = "\xEF\xBB\xBF" + rows;
        for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, guard);
        return text;
    };
    ToolRun r = run({"f.dbf", "guarded.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("guarded.csv"), expected("'"));
    r = run({"--csv-raw", "f.dbf", "raw.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("raw.csv"), expected(""));
}

TEST(TerminalText, EscapesControlsAndBytesThatAreNotUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"Mu\xC3\xB1oz \xE2\x82\xAC \xF0\x9F\x98\x80",
         "Mu\xC3\xB1oz \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\tb\r\n", "a\\x09b\\x0D\\x0A"},
        {"\x1B[31mrojo\x7F", "\\x1B[31mrojo\\x7F"},
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},  // C1 CSI as UTF-8
        {"\x9B"
         "2J",
         "\\x9B2J"},                                              // a stray continuation byte
        {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, surrogate
        {"\xE2\x82", "\\xE2\\x82"},                               // cut short
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(exceldatos::terminalText(text), shown);
}

// Dates before 1900 are text in a workbook file: the save's warning is printed, once per sheet,
// and the run succeeds; a read-only OUTPUT is kept and the run fails.
TEST_F(CliTest, EarlyDatesAreReportedAndReadOnlyOutputIsKept) {
    DbfBuilder()
        .field("ALTA", 'D', 8)
        .record({"18500315"})
        .record({"18991231"})
        .write(path("antiguas.dbf").toStdString());
    ToolRun r = run({"antiguas.dbf", "out.xls"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "warning: The sheet 'Hoja1' of 'out.xls' has dates before 1900, which the "
              "file cannot hold as dates: they are written as text (yyyy-mm-dd).\n");
    const std::string cells = readWorkbook(path("out.xls"));
    EXPECT_NE(cells.find("A2|1850-03-15|"), std::string::npos) << cells;

    QFile::setPermissions(path("out.xls"), QFileDevice::ReadOwner);
    const QByteArray before = [&] {
        QFile f(path("out.xls"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    r = run({"clientes.dbf", "out.xls"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "exceldatos-export: Cannot save the workbook as 'out.xls': the file is "
              "read-only.\n");
    QFile after(path("out.xls"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

}  // namespace
