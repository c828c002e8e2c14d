#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "dbf_builder.h"
#include "pg_cluster.h"
#include "tool_run.h"

namespace {

// Runs the statements on an SQLite database, creating its file.
void runSql(const QString& path, const QStringList& statements) {
    const QString connection = "cli-fixture";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        for (const QString& s : statements)
            ASSERT_TRUE(query.exec(s))
                << s.toStdString() << ": " << query.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Three clients like those of the dBase table in cli_test.cpp: an accented name, an empty age.
const QStringList kClientes = {
    "CREATE TABLE clientes (nif TEXT, nombre TEXT, edad INTEGER, saldo REAL)",
    "INSERT INTO clientes VALUES ('12345678Z', 'Mu\u00f1oz', 42, 1500.25)",
    "INSERT INTO clientes VALUES ('87654321X', 'Ana', NULL, -12.5)",
    "INSERT INTO clientes VALUES ('11111111H', 'Luis', 7, 0)",
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct MessageCase {
    QStringList args;
    const char* message;
};

class SqlSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        runSql(path("clientes.sqlite"), kClientes);
        DbfBuilder()
            .field("NIF", 'C', 9)
            .record({"12345678Z"})
            .write(path("clientes.dbf").toStdString());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string read(const QString& name) const {
        return DbfBuilder::readFile(path(name).toStdString());
    }
    void write(const QString& name, const std::string& bytes) const {
        DbfBuilder::writeFile(path(name).toStdString(), bytes);
    }
    ToolRun run(const QStringList& args) const { return runTool(args, dir_.path()); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // Each run into out.xlsx ends with status 2 and the case's message, writing nothing.
    void expectStatusTwo(const std::vector<MessageCase>& cases) const {
        for (const MessageCase& c : cases) {
            SCOPED_TRACE(c.args.join(' ').toStdString());
            const ToolRun r = run(QStringList(c.args) << "out.xlsx");
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(contains(r.err, c.message)) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_FALSE(exists("out.xlsx"));
        }
    }

    QTemporaryDir dir_;
};

struct FormCase {
    const char* what;
    QStringList args;
    const char* output;
    std::vector<std::string> present;  // prefixes of cell lines that must be there
    std::vector<std::string> absent;
};

TEST_F(SqlSourceTest, EachSourceFormExportsItsRows) {
    ASSERT_TRUE(QFile::copy(path("clientes.sqlite"), path("datos.bin")));
    write("query.sql", "SELECT nombre, edad\nFROM clientes\nWHERE edad > 10\n");
    const std::vector<FormCase> cases = {
        {"a table of an SQLite file, typed values",
         {"--table", "clientes", "clientes.sqlite"},
         "out.xlsx",
         {"A1|nif|", "D1|saldo|", "A2|12345678Z|Arial|10||", "B2|Mu\xC3\xB1oz|", "C2|42|",
          "D2|1500.25|", "D3|-12.5|", "A4|11111111H|"},
         {"C3|", "A5|"}},
        {"schema.name",
         {"--table", "main.clientes", "clientes.sqlite"},
         "out.xlsx",
         {"A2|12345678Z|", "A4|11111111H|"},
         {"A5|"}},
        {"sqlite:PATH and a query",
         {"--sql", "SELECT nif, saldo * 2 AS doble FROM clientes ORDER BY nif",
          "sqlite:clientes.sqlite"},
         "out.xlsx",
         {"B1|doble|", "A2|11111111H|", "A4|87654321X|", "B4|-25|"},
         {"C1|", "A5|"}},
        {"@FILE, any extension recognised by the header",
         {"--sql", "@query.sql", "datos.bin"},
         "out.xlsx",
         {"A1|nombre|", "A2|Mu\xC3\xB1oz|", "B2|42|"},
         {"A3|"}},
        {"--fields names result columns; layout options as for a table",
         {"-f", "SALDO,nif", "-t", "Clientes", "--sheet", "Datos", "--table", "clientes",
          "clientes.sqlite"},
         "out.xls",
         {"sheet|Datos", "A1|Clientes|", "A2|nif|", "B2|saldo|", "A3|12345678Z|", "B3|1500.25|"},
         {"C2|"}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(c.output));
        const ToolRun r = run(QStringList(c.args) << c.output);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto cells = lines(readWorkbook(path(c.output)));
        ASSERT_FALSE(cells.empty()) << "unreadable " << c.output;
        for (const std::string& p : c.present)
            EXPECT_TRUE(hasLineStarting(cells, p)) << "missing " << p;
        for (const std::string& p : c.absent) EXPECT_FALSE(hasLineStarting(cells, p)) << p;
    }
}

TEST_F(SqlSourceTest, ResultLineNamesTheDatabase) {
    const ToolRun r = run({"--table", "clientes", "clientes.sqlite", "out.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 records exported from clientes.sqlite to out.csv\n");
    EXPECT_EQ(read("out.csv"),
              "\xEF\xBB\xBFnif,nombre,edad,saldo\r\n12345678Z,Mu\xC3\xB1oz,42,1500.25\r\n"
              "87654321X,Ana,,-12.5\r\n11111111H,Luis,7,0\r\n");
}

TEST_F(SqlSourceTest, UsageErrorsSayWhichOptionAndWhy) {
    const std::vector<MessageCase> cases = {
        {{"--table", "clientes", "clientes.dbf"},
         "--table: SOURCE 'clientes.dbf' is a dBase table"},
        {{"--sql", "SELECT 1", "clientes.dbf"}, "--sql: SOURCE 'clientes.dbf' is a dBase table"},
        {{"clientes.sqlite"}, "give --table NAME or --sql QUERY"},
        {{"--table", "clientes", "--sql", "SELECT 1", "clientes.sqlite"},
         "only one of --table NAME and --sql QUERY"},
        {{"--sql", "@missing.sql", "clientes.sqlite"}, "--sql '@missing.sql': cannot read"},
        {{"--sql", " ", "clientes.sqlite"}, "--sql: the query is empty"},
        {{"--table", "", "clientes.sqlite"}, "--table: the table name is empty"},
        {{"--encoding", "cp850", "--table", "clientes", "clientes.sqlite"}, "--encoding"},
        {{"-f", "nif,telefono", "--table", "clientes", "clientes.sqlite"},
         "--fields: the result of the query on clientes.sqlite has no field named telefono"},
    };
    expectStatusTwo(cases);
}

TEST_F(SqlSourceTest, SourcesAndQueriesThatFailEndWithStatusTwo) {
    write("texto.db", "not a database, just text that is long enough to have a header\n");
    const std::vector<MessageCase> cases = {
        {{"--table", "clientes", "missing.sqlite"}, "missing.sqlite"},
        {{"--sql", "SELECT 1", "texto.db"}, "texto.db"},
        {{"--sql", "SELEC nif FROM clientes", "clientes.sqlite"}, "clientes.sqlite"},
        {{"--table", "proveedores", "clientes.sqlite"}, "proveedores"},
    };
    expectStatusTwo(cases);
    EXPECT_FALSE(exists("missing.sqlite"));
}

// The source is opened read-only: a statement that writes fails and the file keeps its bytes.
TEST_F(SqlSourceTest, WritingStatementsLeaveTheDatabaseUnchanged) {
    const std::string before = read("clientes.sqlite");
    for (const char* sql :
         {"DELETE FROM clientes", "DROP TABLE clientes", "UPDATE clientes SET edad = 0",
          "INSERT INTO clientes (nif) VALUES ('x') RETURNING nif",
          "CREATE TABLE otra AS SELECT * FROM clientes"}) {
        SCOPED_TRACE(sql);
        const ToolRun r = run({"--sql", sql, "clientes.sqlite", "out.xlsx"});
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_TRUE(contains(r.err, "clientes.sqlite")) << r.err;
        EXPECT_EQ(read("clientes.sqlite"), before);
    }
    EXPECT_EQ(QDir(dir_.path()).entryList({"clientes.sqlite*"}, QDir::Files),
              QStringList({"clientes.sqlite"}));
}

// The workbook must never replace the database or the files SQLite keeps beside it.
TEST_F(SqlSourceTest, OutputOverTheDatabaseIsRefused) {
    ASSERT_TRUE(QFile::copy(path("clientes.sqlite"), path("db.xlsx")));
    write("clientes.sqlite-wal", "");
    write("clientes.sqlite-journal", "");
    ASSERT_EQ(symlink("clientes.sqlite-wal", path("wal.csv").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("clientes.sqlite-journal", path("journal.xls").toLocal8Bit().constData()), 0);
    ASSERT_EQ(link(path("clientes.sqlite").toLocal8Bit().constData(),
                   path("hard.xlsx").toLocal8Bit().constData()),
              0);
    QDir(dir_.path()).mkdir("sub");
    const std::vector<MessageCase> cases = {
        {{"db.xlsx", "db.xlsx"}, "is the database"},
        {{"sqlite:db.xlsx", "sub/../db.xlsx"}, "is the database"},
        {{"clientes.sqlite", "hard.xlsx"}, "is the database"},
        {{"clientes.sqlite", "wal.csv"}, "-wal of the database"},
        {{"clientes.sqlite", "journal.xls"}, "-journal of the database"},
    };
    const std::string database = read("clientes.sqlite");
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = run(QStringList{"--table", "clientes"} << c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    EXPECT_EQ(read("clientes.sqlite"), database);
    EXPECT_EQ(read("db.xlsx"), database);
    EXPECT_EQ(read("clientes.sqlite-wal"), "");
}

// A password given in the URI is never printed back; a warning says that others can see it.
TEST_F(SqlSourceTest, PasswordInTheUriIsNeverShown) {
    const QString uri = "postgresql://ana:s3cr3t@127.0.0.1:1/clientes";
    const QString query = "postgres://ana@127.0.0.1:1/clientes?password=s3cr3t";
    const std::vector<QStringList> runs = {
        {"--table", "clientes", uri, "out.xlsx"},
        {"--sql", "SELECT 1", query, "out.xlsx"},
        {uri, "out.xlsx"},
        {"--table", "clientes", "clientes.sqlite", uri},
        {"-f", "x", "--table", "clientes", uri, "out.xlsx"},
        {"--help", uri},
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = run(args);
        EXPECT_FALSE(contains(r.err + r.out, "s3cr3t")) << r.err << r.out;
        EXPECT_FALSE(exists("out.xlsx"));
    }
    ToolRun r = run({"--table", "clientes", uri, "out.xlsx"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "visible to other users")) << r.err;
    EXPECT_TRUE(contains(r.err, "PGPASSWORD")) << r.err;
    EXPECT_TRUE(contains(r.err, "127.0.0.1")) << r.err;
    r = run({"--table", "clientes", "postgresql://ana@127.0.0.1:1/clientes", "out.xlsx"});
    EXPECT_FALSE(contains(r.err, "visible to other users")) << r.err;
}

// A server source end to end: a schema's table, a query, a password given in the URI (shown
// masked, with the warning), and a statement that writes, refused with the data left as it was.
TEST(SqlSourcePostgres, ExportsFromAServer) {
    test_support::PgCluster pg;
    if (!pg.running()) GTEST_SKIP() << "PostgreSQL: " << pg.failure();
    pg.psql(
        "CREATE SCHEMA ventas;"
        "CREATE TABLE ventas.clientes (nif varchar(9), nombre text, edad smallint,"
        " saldo numeric(12,2), alta date);"
        "INSERT INTO ventas.clientes VALUES ('12345678Z', 'Muñoz', 42, 1500.25, '2024-01-15'),"
        " ('87654321X', 'Ana', NULL, -12.5, '2024-02-29'), ('11111111H', 'Luis', 7, 0, NULL);"
        "GRANT USAGE ON SCHEMA ventas TO secret; GRANT SELECT ON ventas.clientes TO secret;");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString uri = QString::fromStdString(pg.uri());
    QString withPassword = QString::fromStdString(pg.uri("postgres", "secret"));
    withPassword.replace("://secret@", "://secret:secreta@");
    const std::vector<FormCase> cases = {
        {"schema.name",
         {"--table", "ventas.clientes", uri},
         "out.xlsx",
         {"A1|nif|", "E1|alta|", "A2|12345678Z|", "B2|Mu\xC3\xB1oz|", "C2|42|", "D2|1500.25|",
          "E2|2024-01-15|", "D3|-12.5|", "A4|11111111H|"},
         {"C3|", "E4|", "A5|"}},
        {"a query, password in the URI",
         {"--sql", "SELECT nombre, saldo FROM ventas.clientes WHERE edad > 10", withPassword},
         "q.xlsx",
         {"A1|nombre|", "A2|Mu\xC3\xB1oz|", "B2|1500.25|"},
         {"A3|"}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = runTool(QStringList(c.args) << c.output, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto cells = lines(readWorkbook(dir.filePath(c.output)));
        for (const std::string& p : c.present)
            EXPECT_TRUE(hasLineStarting(cells, p)) << "missing " << p;
        for (const std::string& p : c.absent) EXPECT_FALSE(hasLineStarting(cells, p)) << p;
        EXPECT_FALSE(contains(r.out + r.err, "secreta")) << r.out << r.err;
        EXPECT_EQ(contains(r.err, "visible to other users"), c.args.contains(withPassword))
            << r.err;
        EXPECT_TRUE(contains(r.out, " records exported from postgresql://")) << r.out;
    }

    const ToolRun r =
        runTool({"--sql", "DELETE FROM ventas.clientes", uri, "out.xlsx"}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "postgresql://")) << r.err;
    EXPECT_EQ(pg.psql("SELECT count(*) FROM ventas.clientes"), "3\n");
}

}  // namespace
