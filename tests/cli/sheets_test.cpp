// Several sources into one workbook, a sheet each: repeated --table and --sql, several dBase
// tables, --all-tables, --split-by; the sheets read back by openpyxl and xlrd.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "file_readers.h"
#include "pg_cluster.h"
#include "sqlite_script.h"
#include "tool_run.h"

namespace {

using writers::testing::readWithPython;
using writers::testing::readWorkbooksWithPython;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A table of the fixture: an integer and a text column, its rows numbered from 1.
struct Table {
    std::string name;
    int rows;
};

// Twelve tables in name order (byte order, as both databases sort names): one name longer than
// a sheet name, two that differ only past the 31st character, one with '/' that cleans to the
// name of another, one empty.
const std::vector<Table> kTables = {
    {"clientes", 3},
    {"movimientos_de_la_cuenta_corriente_2023", 2},
    {"movimientos_de_la_cuenta_corriente_2024", 1},
    {"pedidos", 2},
    {"t09", 1},
    {"t10", 2},
    {"t11", 3},
    {"t12", 1},
    {"una_tabla_con_un_nombre_muy_largo_de_verdad", 2},
    {"vacia", 0},
    {"ventas/2024", 2},
    {"ventas_2024", 1},
};

// The sheets they go to, in the same order.
const std::vector<std::string> kSheets = {
    "clientes",
    "movimientos_de_la_cuenta_corrie",
    "movimientos_de_la_cuenta_co (2)",
    "pedidos",
    "t09",
    "t10",
    "t11",
    "t12",
    "una_tabla_con_un_nombre_muy_lar",
    "vacia",
    "ventas_2024",
    "ventas_2024 (2)",
};

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string rowText(const Table& t, int row) {
    return "fila " + std::to_string(row) + " de " + t.name;
}

// The fixture's statements; a view over clientes too. In SQLite one table numbers its rows
// itself, which adds SQLite's own table sqlite_sequence.
std::string fixtureSql(bool sqlite) {
    std::string sql;
    for (const Table& t : kTables) {
        const bool numbered = sqlite && t.name == "t09";
        sql += "CREATE TABLE " + quoted(t.name) + " (id integer" +
               (numbered ? " PRIMARY KEY AUTOINCREMENT" : "") + ", nombre text);\n";
        for (int r = 1; r <= t.rows; ++r)
            sql += "INSERT INTO " + quoted(t.name) + " VALUES (" + std::to_string(r) + ", '" +
                   rowText(t, r) + "');\n";
    }
    return sql + "CREATE VIEW vista_clientes AS SELECT * FROM clientes;\n";
}

// A cell as "ROW,COL,KIND,VALUE".
std::string cellLine(int row, int col, const std::string& kind, const std::string& value) {
    return std::to_string(row) + "," + std::to_string(col) + "," + kind + "," + value;
}

std::vector<std::string> cellsOf(const QJsonObject& sheet) {
    std::vector<std::string> lines;
    for (const QJsonValue& v : sheet["cells"].toArray()) {
        const QJsonArray c = v.toArray();
        const QString value =
            c[3].isDouble() ? QString::number(c[3].toDouble(), 'g', 17) : c[3].toString();
        lines.push_back(cellLine(c[0].toInt(), c[1].toInt(), c[2].toString().toStdString(),
                                 value.toStdString()));
    }
    return lines;
}

// The cells a fixture table's sheet holds: the header, then its rows.
std::vector<std::string> expectedCells(const Table& t) {
    std::vector<std::string> lines = {cellLine(1, 1, "s", "id"), cellLine(1, 2, "s", "nombre")};
    for (int r = 1; r <= t.rows; ++r) {
        lines.push_back(cellLine(r + 1, 1, "n", std::to_string(r)));
        lines.push_back(cellLine(r + 1, 2, "s", rowText(t, r)));
    }
    return lines;
}

std::vector<std::string> sheetNames(const QJsonArray& sheets) {
    std::vector<std::string> names;
    for (const QJsonValue& s : sheets) names.push_back(s["name"].toString().toStdString());
    return names;
}

// The workbook holds the fixture's twelve sheets, every cell equal to the database.
void expectFixtureWorkbook(const std::string& path) {
    SCOPED_TRACE(path);
    const QJsonValue book = readWorkbooksWithPython({path})[QString::fromStdString(path)];
    ASSERT_TRUE(book.isArray()) << book["error"].toString().toStdString();
    const QJsonArray sheets = book.toArray();
    ASSERT_EQ(sheetNames(sheets), kSheets);
    for (size_t i = 0; i < kTables.size(); ++i)
        EXPECT_EQ(cellsOf(sheets[static_cast<qsizetype>(i)].toObject()), expectedCells(kTables[i]))
            << kTables[i].name;
}

class SheetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(runSqliteScript(path("ventas.db"), fixtureSql(true)), "");
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string file(const QString& name) const { return path(name).toStdString(); }
    ToolRun run(const QStringList& args) const { return runTool(args, dir_.path()); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    QJsonArray sheetsOf(const QString& name) const {
        return readWorkbooksWithPython({file(name)})[path(name)].toArray();
    }

    QTemporaryDir dir_;
};

TEST_F(SheetsTest, AllTablesOfSqliteGoIntoOneWorkbookASheetEach) {
    for (const char* out : {"libro.xlsx", "libro.xls"}) {
        const ToolRun r = run({"--all-tables", "ventas.db", out});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, "20 records exported from")) << r.out;
        EXPECT_TRUE(contains(r.err, "note: the table ventas/2024 goes to the sheet 'ventas_2024'"))
            << r.err;
        EXPECT_TRUE(contains(r.err,
                             "note: the table ventas_2024 goes to the sheet "
                             "'ventas_2024 (2)'"))
            << r.err;
        EXPECT_FALSE(contains(r.err, "note: the table clientes")) << r.err;
        expectFixtureWorkbook(file(out));
    }
    const ToolRun r = run({"--all-tables", "--views", "ventas.db", "vistas.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names = kSheets;
    names.push_back("vista_clientes");
    const QJsonArray sheets = sheetsOf("vistas.xlsx");
    EXPECT_EQ(sheetNames(sheets), names);
    EXPECT_EQ(cellsOf(sheets.last().toObject()), expectedCells(kTables[0]));
}

// One bar over every sheet: the records of all of them, the sheet being written named.
TEST_F(SheetsTest, ProgressCountsTheRecordsOfEverySheet) {
    const auto text = runToolOnTerminal(
        {"--table", "clientes", "--table", "pedidos", "ventas.db", "out.xlsx"}, dir_.path());
    if (!text) GTEST_SKIP() << "no pseudo-terminal";
    EXPECT_TRUE(contains(*text, "3/5 records")) << *text;
    EXPECT_TRUE(contains(*text, "5/5 records")) << *text;
    EXPECT_TRUE(contains(*text, "left  pedidos")) << *text;
    EXPECT_FALSE(contains(*text, "/3 records")) << *text;
}

struct SourcesCase {
    const char* what;
    QStringList args;
    std::vector<std::string> sheets;
};

TEST_F(SheetsTest, RepeatedSourcesGoToSheetsInOrder) {
    DbfBuilder().field("NIF", 'C', 9).record({"1"}).write(file("clientes.dbf"));
    DbfBuilder().field("NUM", 'N', 3).record({"7"}).record({"8"}).write(file("pedidos.dbf"));
    const std::vector<SourcesCase> cases = {
        {"--table and --sql, tables first",
         {"--sql", "SELECT 1 AS uno", "--table", "pedidos", "--sql", "SELECT 2 AS dos", "--table",
          "clientes", "ventas.db"},
         {"pedidos", "clientes", "Consulta", "Consulta (2)"}},
        {"--sheet once per source",
         {"--table", "pedidos", "--sql", "SELECT 1 AS uno", "--sheet", "Pedidos del mes", "--sheet",
          "Uno", "ventas.db"},
         {"Pedidos del mes", "Uno"}},
        {"a long name given twice is cut and made unique",
         {"--table", "una_tabla_con_un_nombre_muy_largo_de_verdad", "--table",
          "una_tabla_con_un_nombre_muy_largo_de_verdad", "ventas.db"},
         {"una_tabla_con_un_nombre_muy_lar", "una_tabla_con_un_nombre_muy (2)"}},
        {"several dBase tables", {"clientes.dbf", "pedidos.dbf"}, {"clientes", "pedidos"}},
        {"one source keeps the new sheet's name", {"--table", "pedidos", "ventas.db"}, {"Hoja1"}},
    };
    for (const SourcesCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("out.xlsx"));
        const ToolRun r = run(QStringList(c.args) << "out.xlsx");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(sheetNames(sheetsOf("out.xlsx")), c.sheets);
    }
    const QJsonArray sheets = sheetsOf("out.xlsx");
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(cellsOf(sheets[0].toObject()), expectedCells(kTables[3]));
}

TEST_F(SheetsTest, SplitBySampleTableGivesASheetPerProvinceInTableOrder) {
    ASSERT_TRUE(QFile::copy(SAMPLE_TABLE, path("Clientes.dbf")));
    ToolRun r = run({"--plain", "Clientes.dbf", "todo.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({"--plain", "--split-by", "PROVINCIA", "Clientes.dbf", "provincias.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "50 records exported from Clientes.dbf")) << r.out;

    // The whole table's rows, grouped by the text of their PROVINCIA cell in table order.
    const QJsonObject all = sheetsOf("todo.xlsx")[0].toObject();
    std::map<int, std::map<int, QJsonArray>> rows;  // row, column: the cell
    int provinceColumn = 0;
    for (const QJsonValue& v : all["cells"].toArray()) {
        const QJsonArray c = v.toArray();
        rows[c[0].toInt()][c[1].toInt()] = c;
        if (c[0].toInt() == 1 && c[3].toString() == "PROVINCIA") provinceColumn = c[1].toInt();
    }
    ASSERT_GT(provinceColumn, 0);
    std::map<std::string, std::vector<std::string>> expected;  // by province: its cells
    std::map<std::string, int> next;
    for (const auto& [row, cells] : rows) {
        if (row == 1) continue;
        const auto found = cells.find(provinceColumn);
        const std::string province =
            found == cells.end() ? "(vac\u00edo)" : found->second[3].toString().toStdString();
        std::vector<std::string>& sheet = expected[province];
        if (sheet.empty())
            for (const auto& [col, cell] : rows[1])
                sheet.push_back(cellLine(1, col, "s", cell[3].toString().toStdString()));
        const int at = next[province] = next.count(province) ? next[province] + 1 : 2;
        for (const auto& [col, cell] : cells) {
            QJsonObject one;
            one["cells"] = QJsonArray{QJsonArray{at, col, cell[2], cell[3], false, false}};
            sheet.push_back(cellsOf(one)[0]);
        }
    }
    ASSERT_GT(expected.size(), 1u);
    const QJsonArray sheets = sheetsOf("provincias.xlsx");
    std::map<std::string, std::vector<std::string>> got;
    for (const QJsonValue& s : sheets)
        got[s["name"].toString().toStdString()] = cellsOf(s.toObject());
    EXPECT_EQ(static_cast<size_t>(sheets.size()), expected.size());
    EXPECT_EQ(got, expected);
}

// Rows of a table of zones, and the sheets a split by zone in descending order of n gives.
const char* kZonas =
    "CREATE TABLE lineas (n integer, zona text);"
    "INSERT INTO lineas VALUES (1, 'Sur'), (2, 'Norte'), (3, NULL), (4, 'Sur'), (5, 'Norte'), "
    "(6, 'Sur');";

// A split of the query "lineas by n descending" keeps that order within each zone, and has no
// column of the position it orders by.
void expectZonas(const std::string& path) {
    SCOPED_TRACE(path);
    const QJsonArray sheets =
        readWorkbooksWithPython({path})[QString::fromStdString(path)].toArray();
    std::map<std::string, std::vector<std::string>> got;
    for (const QJsonValue& s : sheets) {
        std::vector<std::string> numbers;
        for (const std::string& cell : cellsOf(s.toObject())) {
            EXPECT_FALSE(cell.rfind("1,3,", 0) == 0) << cell;
            if (cell.find(",1,n,") != std::string::npos) numbers.push_back(cell);
        }
        got[s["name"].toString().toStdString()] = numbers;
    }
    const std::map<std::string, std::vector<std::string>> expected = {
        {"(vac\u00edo)", {"2,1,n,3"}},
        {"Norte", {"2,1,n,5", "3,1,n,2"}},
        {"Sur", {"2,1,n,6", "3,1,n,4", "4,1,n,1"}},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(SheetsTest, SplitByOnSqlKeepsTheQueryOrderWithinEachValue) {
    ASSERT_EQ(runSqliteScript(path("ventas.db"), kZonas), "");
    const ToolRun r = run({"--sql", "SELECT * FROM lineas ORDER BY n DESC", "--split-by", "zona",
                           "ventas.db", "zonas.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectZonas(file("zonas.xlsx"));
}

struct RefusalCase {
    const char* what;
    QStringList args;
    const char* output;
    const char* message;
};

TEST_F(SheetsTest, RefusalsWriteNothing) {
    DbfBuilder().field("NIF", 'C', 9).record({"1"}).write(file("a.dbf"));
    DbfBuilder().field("NUM", 'N', 3).record({"7"}).write(file("b.dbf"));
    std::string many = "CREATE TABLE muchos (v integer);";
    many +=
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
        "INSERT INTO muchos SELECT i FROM n;";
    ASSERT_EQ(runSqliteScript(path("ventas.db"), many), "");
    const std::vector<RefusalCase> cases = {
        {"a missing table among others",
         {"--table", "clientes", "--table", "no_existe", "ventas.db"},
         "out.xlsx",
         "no_existe"},
        {"several tables into .csv",
         {"--table", "clientes", "--table", "pedidos", "ventas.db"},
         "out.csv",
         ".xlsx, .xls or .ods"},
        {"several dBase tables into .csv", {"a.dbf", "b.dbf"}, "out.csv", "a .csv file holds one"},
        {"--split-by into .csv", {"--split-by", "NIF", "a.dbf"}, "out.csv", "--split-by need"},
        {"more than 1,000 values",
         {"--table", "muchos", "--split-by", "v", "ventas.db"},
         "out.xlsx",
         "1,001 distinct values"},
        {"a --fields name one source lacks",
         {"--fields", "NIF", "a.dbf", "b.dbf"},
         "out.xlsx",
         "--fields: the table b.dbf has no field named NIF"},
        {"--sheet not once per source",
         {"--table", "clientes", "--table", "pedidos", "--sheet", "Uno", "ventas.db"},
         "out.xlsx",
         "--sheet: 1 name for 2 sources"},
        {"a database among dBase tables", {"a.dbf", "ventas.db"}, "out.xlsx", "too many"},
        {"a field --split-by cannot find",
         {"--split-by", "NADA", "a.dbf"},
         "out.xlsx",
         "--split-by: the table a.dbf has no field named NADA"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(QStringList(c.args) << c.output);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_FALSE(exists(c.output));
    }
}

// A table one row longer than an .xls sheet holds with its header.
class LongTableTest : public SheetsTest {
  protected:
    void SetUp() override {
        SheetsTest::SetUp();
        ASSERT_EQ(runSqliteScript(path("ventas.db"),
                                  "CREATE TABLE datos (n integer);"
                                  "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                                  "WHERE i < 65540) INSERT INTO datos SELECT i FROM s;"),
                  "");
    }
};

TEST_F(LongTableTest, NoContinueSheetsRefusesFromTheCount) {
    const ToolRun r = run({"--no-continue-sheets", "--table", "datos", "ventas.db", "out.xls"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "65,540 records, which take 65,541 rows, more than the 65,536"))
        << r.err;
    EXPECT_FALSE(exists("out.xls"));
}

// Waits for the component's continuation (eoContinueSheets, MaxRows).
TEST_F(LongTableTest, XlsSheetsContinueAtTheFilesLimit) {
    const ToolRun r = run({"--table", "datos", "--table", "clientes", "ventas.db", "out.xls"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "note: the sheet 'datos' continues on 'datos (2)'")) << r.err;
    const QJsonObject summary = readWithPython(file("out.xls"), "summary");
    const QJsonArray sheets = summary["sheets"].toArray();
    ASSERT_EQ(sheetNames(sheets), (std::vector<std::string>{"datos", "datos (2)", "clientes"}));
    EXPECT_EQ(sheets[0]["rows"].toInt(), 65536);
    EXPECT_EQ(sheets[1]["rows"].toInt(), 6);  // the header and the last five records
    EXPECT_EQ(sheets[1]["last"].toArray()[0].toDouble(), 65540);
}

TEST(SheetsPostgres, AllTablesOfAServerInOneSnapshotOfReadableTables) {
    test_support::PgCluster pg;
    if (!pg.running()) GTEST_SKIP() << "PostgreSQL: " << pg.failure();
    pg.psql(fixtureSql(false) +
            "CREATE TABLE oculta (x integer);"
            "CREATE SCHEMA otro; CREATE TABLE otro.extra (id integer, nombre text);"
            "INSERT INTO otro.extra VALUES (1, 'fila 1 de extra');"
            "GRANT USAGE ON SCHEMA otro TO secret;"
            "GRANT SELECT ON ALL TABLES IN SCHEMA public, otro TO secret;"
            "REVOKE SELECT ON oculta FROM secret;");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString uri = QString::fromStdString(pg.uri("postgres", "secret"));
    uri.replace("://secret@", "://secret:secreta@");
    for (const char* out : {"libro.xlsx", "libro.xls"}) {
        const ToolRun r = runTool({"--all-tables", uri, out}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, "warning: the table public.oculta is left out")) << r.err;
        expectFixtureWorkbook(dir.filePath(out).toStdString());
    }
    ToolRun r = runTool({"--all-tables", "--schema", "otro", uri, "otro.xlsx"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonArray sheets =
        readWorkbooksWithPython(
            {dir.filePath("otro.xlsx").toStdString()})[dir.filePath("otro.xlsx")]
            .toArray();
    EXPECT_EQ(sheetNames(sheets), std::vector<std::string>{"extra"});
    pg.psql(std::string(kZonas) + "GRANT SELECT ON lineas TO secret;");
    r = runTool(
        {"--sql", "SELECT * FROM lineas ORDER BY n DESC", "--split-by", "ZONA", uri, "zonas.xlsx"},
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    expectZonas(dir.filePath("zonas.xlsx").toStdString());
    r = runTool({"--table", "oculta", uri, "no.xlsx"}, dir.path());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(QFile::exists(dir.filePath("no.xlsx")));
}

}  // namespace
