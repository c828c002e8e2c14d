#include <gtest/gtest.h>
#include <linux/close_range.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "automation/dates.h"
#include "dbf_builder.h"
#include "file_readers.h"
#include "pg_cluster.h"
#include "sqlite_script.h"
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
        {{"clientes.sqlite"}, "give --table NAME, --sql QUERY or --all-tables"},
        {{"--sql", "@missing.sql", "clientes.sqlite"}, "--sql '@missing.sql': cannot read"},
        {{"--sql", " ", "clientes.sqlite"}, "--sql: the query is empty"},
        {{"--table", "", "clientes.sqlite"}, "--table: the table name is empty"},
        {{"--encoding", "cp850", "--table", "clientes", "clientes.sqlite"}, "--encoding"},
        {{"-f", "nif,telefono", "--table", "clientes", "clientes.sqlite"},
         "--fields: the table clientes of clientes.sqlite has no field named telefono"},
        {{"--timeout", "5", "clientes.dbf"}, "--timeout: SOURCE 'clientes.dbf' is a dBase table"},
        {{"--timeout", "0", "--table", "clientes", "clientes.sqlite"},
         "--timeout '0': expected a whole number of seconds from 1 to 2147483"},
        {{"--timeout", "1.5", "--table", "clientes", "clientes.sqlite"}, "--timeout '1.5'"},
    };
    expectStatusTwo(cases);
}

// A query file that is not a regular file hung the run (a FIFO waits for a writer, /dev/zero
// never ends); an empty name printed Qt's own warning first.
TEST_F(SqlSourceTest, QueryFilesThatCannotBeRead) {
    ASSERT_EQ(mkfifo(path("fifo.sql").toLocal8Bit().constData(), 0600), 0);
    QDir(dir_.path()).mkdir("carpeta.sql");
    write("grande.sql", "SELECT 1" + std::string(16 * 1024 * 1024, ' '));
    const std::vector<MessageCase> cases = {
        {{"--sql", "@", "clientes.sqlite"}, "--sql '@': no file name after @"},
        {{"--sql", "@fifo.sql", "clientes.sqlite"}, "the query file is not a regular file"},
        {{"--sql", "@/dev/zero", "clientes.sqlite"}, "the query file is not a regular file"},
        {{"--sql", "@carpeta.sql", "clientes.sqlite"}, "the query file is not a regular file"},
        {{"--sql", "@grande.sql", "clientes.sqlite"}, "larger than 16 MiB"},
        {{"--sql", "@missing.sql", "clientes.sqlite"}, "No such file or directory"},
    };
    expectStatusTwo(cases);
    const ToolRun r = run({"--sql", "@", "clientes.sqlite", "out.xlsx"});
    EXPECT_FALSE(contains(r.err, "QFSFileEngine")) << r.err;
}

// A font name with a control character failed only at save, with status 1, after the export.
TEST_F(SqlSourceTest, FontNamesWithControlCharactersAreUsageErrors) {
    const std::vector<MessageCase> cases = {
        {{"--font", "Ari\tal,10", "--table", "clientes", "clientes.sqlite"},
         "--font: the font name contains a tab"},
        {{"--title-font",
          "Ari\x01"
          "al,10",
          "-t", "x", "--table", "clientes", "clientes.sqlite"},
         "--title-font: the font name contains the control character 1"},
        {{"--condition-font", "A\x7f,10", "-c", "x", "clientes.dbf"},
         "--condition-font: the font name contains the control character 127"},
    };
    expectStatusTwo(cases);
}

// Values that stopped every export: an infinite real, bytes that are not UTF-8, a text longer
// than an .xlsx or .xls cell holds. Each becomes what the output can hold, with a warning, or a
// failure that leads with its cause.
TEST_F(SqlSourceTest, ValuesThatStoppedTheExport) {
    runSql(path("raros.sqlite"),
           {"CREATE TABLE t (n TEXT, r REAL, s TEXT, largo TEXT)",
            "INSERT INTO t VALUES ('a', 1e999, CAST(x'41ff' AS TEXT), 'corto')",
            "INSERT INTO t VALUES ('b', 2.5, 'ok', printf('%.40000c', 'x'))"});
    struct Case {
        const char* fault;
        QStringList options;
        const char* output;
        int status;
        std::vector<const char*> err;  // parts of standard error
    };
    const std::vector<Case> cases = {
        {"infinite real and bad bytes into .csv",
         {},
         "out.csv",
         0,
         {"warning: record 1, field r: \"Infinity\" is not a finite number; exported as text.",
          "warning: record 1, field s: the text holds bytes that are not UTF-8"}},
        {"long text into .xlsx",
         {},
         "out.xlsx",
         1,
         {"exceldatos-export: record 2, field largo holds a text of 40,000 characters: ",
          "cell D3 of sheet", "the text has 40,000 characters, more than the 32,767",
          "--truncate-text cuts such texts to fit"}},
        {"long text into .xls, cut",
         {"--truncate-text"},
         "out.xls",
         0,
         {"warning: field largo: 1 text was cut to the 32,767 characters a cell holds."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun r = run(QStringList(c.options) << "--table"
                                                     << "t"
                                                     << "raros.sqlite" << c.output);
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const char* part : c.err) EXPECT_TRUE(contains(r.err, part)) << r.err;
        EXPECT_FALSE(contains(r.err, "Error en comunicacion")) << r.err;
        EXPECT_EQ(exists(c.output), c.status == 0);
    }
    const std::string csv = read("out.csv");
    EXPECT_TRUE(contains(csv, "a,Infinity,A\xEF\xBF\xBD,corto\r\n")) << csv.substr(0, 200);
    EXPECT_TRUE(contains(csv, "b,2.5,ok," + std::string(40000, 'x') + "\r\n"));
    const auto cells = lines(readWorkbook(path("out.xls")));
    EXPECT_TRUE(hasLineStarting(cells, "D3|" + std::string(32767, 'x') + "|")) << cells.size();
}

// Wide tables: 450 columns without a type (what sqlite3's .import makes) and 2,000 INTEGER
// columns failed with "too many columns in result set".
TEST_F(SqlSourceTest, WideTablesExport) {
    for (const char* type : {"", " INTEGER"}) {
        SCOPED_TRACE(type);
        const int columns = *type ? 2000 : 450;
        QString create = "CREATE TABLE w (", values = "INSERT INTO w VALUES (";
        for (int i = 1; i <= columns; ++i) {
            create += QString(i > 1 ? ", c%1" : "c%1").arg(i) + type;
            values += QString(i > 1 ? ", %1" : "%1").arg(i);
        }
        QFile::remove(path("ancha.sqlite"));
        runSql(path("ancha.sqlite"), {create + ")", values + ")"});
        const ToolRun r = run({"--plain", "--table", "w", "ancha.sqlite", "out.csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(read("out.csv"), "," + std::to_string(columns) + "\r\n"));
    }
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

// Runs statements on an SQLite database in a child process that ends without closing it, so
// that its -journal or -wal file stays as a crashed writer leaves it.
void crashWhileWriting(const QString& path, const char* sql) {
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toLocal8Bit().constData(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Opening a database that SQLite can't read: the message names the file beside it and says what
// to do, or gives the system's reason. The runs are made as "nobody" when the tests run as root,
// so that permissions count.
TEST_F(SqlSourceTest, DatabasesThatCannotBeOpenedSayWhy) {
    const auto nobody = [] {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    };
    ASSERT_EQ(chmod(dir_.path().toLocal8Bit().constData(), 0755), 0);
    for (QString d = QFileInfo(dir_.path()).absolutePath(); d != "/";
         d = QFileInfo(d).absolutePath())
        if (access(d.toLocal8Bit().constData(), X_OK) != 0 ||
            !(QFileInfo(d).permissions() & QFileDevice::ExeOther))
            GTEST_SKIP() << d.toStdString() << " can't be entered by another user";
    const char* create = "CREATE TABLE t (v TEXT);";
    const char* fill =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO t SELECT printf('%.500c', 'x') FROM n;";
    QDir(dir_.path()).mkdir("hot");
    runSql(path("hot/db.sqlite"), {create, fill});
    crashWhileWriting(path("hot/db.sqlite"),
                      "PRAGMA cache_size = 2; BEGIN; UPDATE t SET v = v || 'y';");
    QDir(dir_.path()).mkdir("wal");
    crashWhileWriting(path("wal/db.sqlite"),
                      (std::string("PRAGMA journal_mode = WAL; ") + create + fill).c_str());
    QDir(dir_.path()).mkdir("noshm");
    for (const char* f : {"db.sqlite", "db.sqlite-wal"})
        QFile::copy(path("wal/") + f, path("noshm/") + f);
    ASSERT_EQ(chmod(path("noshm").toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(chmod(path("wal/db.sqlite-wal").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::exists(path("hot/db.sqlite-journal")));

    struct Case {
        const char* fault;
        QStringList args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"hot journal left by a crashed writer",
         {"--table", "t", "hot/db.sqlite"},
         "the journal hot/db.sqlite-journal holds a change"},
        {"WAL without -shm in a read-only folder",
         {"--table", "t", "noshm/db.sqlite"},
         "its shared-memory file noshm/db.sqlite-shm is missing"},
        {"unreadable -wal",
         {"--table", "t", "wal/db.sqlite"},
         "its write-ahead log wal/db.sqlite-wal can't be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const ToolRun r = runTool(QStringList(c.args) << "out.csv", dir_.path(), nobody);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' runtime needs descriptors of its own
    const ToolRun files =
        runTool({"--table", "clientes", "clientes.sqlite", "out.csv"}, dir_.path(), [] {
            // Enough for the program to start, too few to open more.
            close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            const rlimit few{6, 6};
            setrlimit(RLIMIT_NOFILE, &few);
        });
    EXPECT_EQ(files.status, 2);
    EXPECT_TRUE(contains(files.err, "Too many open files")) << files.err;
#endif
    chmod(path("noshm").toLocal8Bit().constData(), 0755);
}

// Table-valued pragmas that only describe the schema are reads.
TEST_F(SqlSourceTest, DescribingPragmasAreReads) {
    const ToolRun r = run({"--sql", "SELECT name, type FROM pragma_table_info('clientes')",
                           "clientes.sqlite", "out.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(read("out.csv"), "nif,TEXT\r\n")) << read("out.csv");
    const ToolRun write =
        run({"--sql", "SELECT * FROM pragma_journal_mode('wal')", "clientes.sqlite", "out2.csv"});
    EXPECT_EQ(write.status, 2) << write.err;
}

// SIGINT or SIGTERM end the run with 130 or 143 and one line: the query is cancelled on the
// server and the file a save was writing is removed.
TEST_F(SqlSourceTest, SignalsStopTheRunCleanly) {
    runSql(path("grande.sqlite"),
           {"CREATE TABLE t (a INTEGER, b TEXT)",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
            "INSERT INTO t SELECT i, 'texto ' || i FROM n"});
    const QDir folder(dir_.path());
    const auto saving = [&] {
        return !folder.entryList({".~exceldatos-*"}, QDir::Files | QDir::Hidden).isEmpty();
    };
    const ToolRun r = runToolAndSignal({"--plain", "--table", "t", "grande.sqlite", "out.xlsx"},
                                       dir_.path(), saving, SIGTERM);
    EXPECT_EQ(r.status, 143) << r.err;
    EXPECT_EQ(
        r.err,
        "exceldatos-export: stopped by SIGTERM before the export ended; nothing was saved.\n");
    EXPECT_TRUE(
        folder.entryList({".~exceldatos-*", "out.xlsx"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SqlSourcePostgres, SignalCancelsTheQueryOnTheServer) {
    test_support::PgCluster pg;
    if (!pg.running()) GTEST_SKIP() << "PostgreSQL: " << pg.failure();
    QTemporaryDir dir;
    // The query runs when the transaction that declared its cursor commits.
    const std::string active =
        "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND pid <> pg_backend_pid()"
        " AND backend_type = 'client backend'";
    const auto running = [&] { return pg.psql(active) != "0\n"; };
    const ToolRun r = runToolAndSignal({"--sql", "SELECT pg_sleep(100) IS NULL AS x",
                                        QString::fromStdString(pg.uri()), "out.xlsx"},
                                       dir.path(), running, SIGINT);
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_TRUE(contains(r.err, "stopped by SIGINT")) << r.err;
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = pg.psql(active) == "0\n";
        if (!gone) usleep(50000);
    }
    EXPECT_TRUE(gone);

    const ToolRun timeout = runTool({"--timeout", "1", "--sql", "SELECT pg_sleep(100) IS NULL AS x",
                                     QString::fromStdString(pg.uri()), "out.xlsx"},
                                    dir.path());
    EXPECT_EQ(timeout.status, 2);
    EXPECT_TRUE(contains(timeout.err, "ran longer than its time limit of 1 second."))
        << timeout.err;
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

namespace {

// Values of the types a sales database holds, exported by default (typed) into .csv under three
// locales: the same bytes each time, dates and times in ISO 8601, numbers with a decimal point.
TEST_F(SqlSourceTest, TypedCsvIsTheSameUnderEveryLocale) {
    runSql(path("ventas.sqlite"),
           {"CREATE TABLE lineas (id INTEGER, precio NUMERIC, peso REAL, pagado BOOLEAN, "
            "dia DATE, momento DATETIME, hora TIME, nota TEXT)",
            "INSERT INTO lineas VALUES (1, 14, 0.5, 1, '2006-11-25', '2006-11-25 18:57:05.588', "
            "'00:00:00', 'a,b')",
            "INSERT INTO lineas VALUES (2, 12.25, -1.5, 0, '2005-07-27', '2005-07-27 00:00:00', "
            "'23:59:59', 'c')"});
    const QStringList args = {"--sql", "SELECT *, (SELECT count(*) FROM lineas) AS n FROM lineas",
                              "ventas.sqlite", "out.csv"};
    const std::string expected =
        "\xEF\xBB\xBFid,precio,peso,pagado,dia,momento,hora,nota,n\r\n"
        "1,14,0.5,TRUE,2006-11-25,2006-11-25 18:57:05.588,00:00:00,\"a,b\",2\r\n"
        "2,12.25,-1.5,FALSE,2005-07-27,2005-07-27 00:00:00.000,23:59:59,c,2\r\n";
    for (const char* lang : {"C", "es_ES.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(lang);
        const ToolRun r = runTool(args, dir_.path(), [lang] {
            unsetenv("LC_ALL");
            unsetenv("LC_NUMERIC");
            unsetenv("LC_TIME");
            setenv("LANG", lang, 1);
        });
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read("out.csv"), expected);
    }
    // The text row follows the locale instead.
    const ToolRun text = runTool(QStringList{"--text-values"} + args, dir_.path(), [] {
        unsetenv("LC_ALL");
        setenv("LANG", "es_ES.UTF-8", 1);
    });
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(contains(read("out.csv"), "25/11/2006 18:57:05,588")) << read("out.csv");
}

// A workbook the command line makes holds the one sheet it writes.
TEST_F(SqlSourceTest, NewWorkbookHoldsOneSheet) {
    for (const char* out : {"out.xlsx", "out.xls"}) {
        SCOPED_TRACE(out);
        ASSERT_EQ(run({"--table", "clientes", "clientes.sqlite", out}).status, 0);
        const QJsonObject book = writers::testing::readWithPython(path(out).toStdString());
        EXPECT_EQ(book["sheets"].toArray().size(), 1);
    }
}

}  // namespace

namespace {

// The statements of one of the typed fixtures (typed/*.sql beside this file).
std::string typedFixture(const char* name) {
    QFile file(QString(TYPED_FIXTURES) + "/" + name);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "can't read " << name;
    return file.readAll().toStdString();
}

// One cell a typed export must hold: found by its column's header and its row; its kind as the
// Python reader names it (n, d, b, s), its number (n and d; b: 1 for true), and the exact text of
// an s or the number format of a d (nullptr: the format is not checked).
struct TypedCell {
    const char* column;
    int row;
    char kind;
    double number;
    const char* text;
};

void expectTypedCells(const QString& xlsx, const std::vector<TypedCell>& expected) {
    const QJsonObject book = writers::testing::readWithPython(xlsx.toStdString());
    const QJsonArray cells = book["sheets"].toArray()[0].toObject()["cells"].toArray();
    std::map<std::string, int> columns;
    for (const QJsonValue& v : cells)
        if (v["r"].toInt() == 1) columns[v["v"].toString().toStdString()] = v["c"].toInt();
    for (const TypedCell& e : expected) {
        SCOPED_TRACE(std::string(e.column) + " row " + std::to_string(e.row));
        ASSERT_TRUE(columns.count(e.column));
        QJsonObject cell;
        for (const QJsonValue& v : cells)
            if (v["r"].toInt() == e.row && v["c"].toInt() == columns[e.column]) cell = v.toObject();
        ASSERT_FALSE(cell.isEmpty());
        ASSERT_EQ(cell["t"].toString().toStdString(), std::string(1, e.kind))
            << cell["v"].toVariant().toString().toStdString();
        if (e.kind == 's') {
            EXPECT_EQ(cell["v"].toString().toStdString(), e.text);
        } else if (e.kind == 'b') {
            EXPECT_EQ(cell["v"].toBool(), e.number != 0);
        } else {
            EXPECT_NEAR(cell["v"].toDouble(), e.number, 1e-8);
            if (e.kind == 'd' && e.text) {
                EXPECT_EQ(cell["fmt"].toString().toStdString(), e.text);
            }
        }
    }
}

const double kDay = automation::dateSerial(2006, 11, 25);
const double kSecond = 1.0 / 86400;
const double kMoment = kDay + (18 * 3600 + 57 * 60 + 5.588) * kSecond;
const char* const kDateTime = "dd/mm/yyyy hh:mm:ss";

// The cells both engines' fixtures give alike.
std::vector<TypedCell> commonTypedCells() {
    return {
        {"entero", 2, 'n', -7, nullptr},
        {"entero", 3, 'n', 3, nullptr},
        {"grande", 2, 'n', 123456789012345, nullptr},
        {"libre", 2, 'n', 14, nullptr},
        {"importe", 2, 'n', 1500.25, nullptr},
        {"ancho", 2, 's', 0, "9007199254740993"},
        {"real", 2, 'n', 0.1, nullptr},
        {"dinero", 2, 'n', 1234.5, nullptr},
        {"activo", 2, 'b', 1, nullptr},
        {"dia", 2, 'd', kDay, nullptr},
        {"momento", 2, 'd', kMoment, "dd/mm/yyyy hh:mm:ss.000"},
        {"medianoche", 2, 'd', automation::dateSerial(2005, 7, 27), kDateTime},
        {"hora", 2, 'd', 0, "[hh]:mm:ss"},
        {"hora", 3, 'd', 1, "[hh]:mm:ss"},
        {"datos", 2, 's', 0, "(binary, 3 bytes)"},
        {"texto", 2, 's', 0, "\u00d1and\u00fa, \U0001F600"},
        {"cuenta", 2, 'n', 2, nullptr},
        {"suma", 2, 'n', -4, nullptr},
        {"media", 2, 'n', 1500.25, nullptr},
    };
}

const char* const kTypedQuery =
    "SELECT t.*, c.cuenta, c.suma, c.media FROM tipos t, (SELECT count(*) AS cuenta, "
    "sum(entero) AS suma, avg(importe) AS media FROM tipos) c ORDER BY t.entero";

// The SQLite fixture exported by default: numbers, booleans and date-times typed (also Julian
// days and Unix times), exact digits past 15 and everything else as text.
TEST_F(SqlSourceTest, TypedFixtureGivesEachValueItsCellType) {
    ASSERT_EQ(runSqliteScript(path("tipos.sqlite"), typedFixture("sqlite.sql")), "");
    const ToolRun r = run({"--sql", kTypedQuery, "tipos.sqlite", "tipos.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<TypedCell> cells = commonTypedCells();
    cells.push_back({"juliano", 2, 'd', kDay + (18 * 3600 + 57 * 60 + 5) * kSecond, kDateTime});
    cells.push_back({"unix", 2, 'd', kDay + (18 * 3600 + 57 * 60 + 5) * kSecond, kDateTime});
    expectTypedCells(path("tipos.xlsx"), cells);
}

// Little-endian bytes of a value, as Visual FoxPro stores its binary fields.
template <typename T>
std::string le(T value) {
    std::string b(sizeof value, '\0');
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

// A Visual FoxPro table with dBase's and FoxPro's typed fields, exported by default.
TEST_F(SqlSourceTest, TypedDbaseFieldsGiveTheirCellTypes) {
    const int julianDay = 2415019 + static_cast<int>(kDay);  // of 2006-11-25
    const int ms = (18 * 3600 + 57 * 60 + 5) * 1000 + 588;
    DbfBuilder(0x30)
        .field("N", 'N', 6)
        .field("NBIG", 'N', 12)
        .field("F", 'F', 8, 2)
        .field("L", 'L', 1)
        .field("D", 'D', 8)
        .field("T", 'T', 8)
        .field("Y", 'Y', 8)
        .field("I", 'I', 4)
        .field("B", 'B', 8)
        .raw(" " + std::string("   -42") + "  1234567890" + " 1500.25" + "T" + "20061125" +
             le<int32_t>(julianDay) + le<int32_t>(ms) + le<int64_t>(12345000) + le<int32_t>(-7) +
             le<double>(0.1))
        .write(path("tipos.dbf").toStdString());
    const ToolRun r = run({"tipos.dbf", "tipos.xlsx"});
    ASSERT_EQ(r.status, 0) << r.err;
    expectTypedCells(path("tipos.xlsx"), {
                                             {"N", 2, 'n', -42, nullptr},
                                             {"NBIG", 2, 'n', 1234567890, nullptr},
                                             {"F", 2, 'n', 1500.25, nullptr},
                                             {"L", 2, 'b', 1, nullptr},
                                             {"D", 2, 'd', kDay, nullptr},
                                             {"T", 2, 'd', kMoment, "dd/mm/yyyy hh:mm:ss.000"},
                                             {"Y", 2, 'n', 1234.5, nullptr},
                                             {"I", 2, 'n', -7, nullptr},
                                             {"B", 2, 'n', 0.1, nullptr},
                                         });
}

// The PostgreSQL fixture exported by default: as SQLite's, and a timestamptz in the session's
// time zone (PGTZ), which a warning names; enums and arrays as their text.
TEST(SqlSourcePostgres, TypedFixtureGivesEachValueItsCellType) {
    test_support::PgCluster pg;
    if (!pg.running()) GTEST_SKIP() << "PostgreSQL: " << pg.failure();
    pg.psql(typedFixture("postgres.sql"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ToolRun r =
        runTool({"--sql", kTypedQuery, QString::fromStdString(pg.uri()), "tipos.xlsx"}, dir.path(),
                [] { setenv("PGTZ", "Asia/Kolkata", 1); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err,
                         "warning: field zona: date-times with a time zone are shown in the "
                         "session's time zone, Asia/Kolkata, without their offset."))
        << r.err;
    std::vector<TypedCell> cells = commonTypedCells();
    cells.push_back({"zona", 2, 'd', automation::dateTimeSerial(2024, 7, 1, 17, 30, 0), kDateTime});
    cells.push_back({"estado", 2, 's', 0, "alta"});
    cells.push_back({"lista", 2, 's', 0, "{1,2}"});
    expectTypedCells(dir.filePath("tipos.xlsx"), cells);
}

}  // namespace
