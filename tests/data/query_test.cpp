// TQuery over SQLite files the tests make.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "automation/dates.h"
#include "data/query.h"

using automation::Variant;
using automation::VarType;
using data::TQuery;

namespace {

class SqliteQuery : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const char* name = "datos.db") const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Makes (or adds to) a database with the statements given.
    std::string makeDb(const std::string& sql, const char* name = "datos.db") const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path(name).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return path(name);
    }

    std::unique_ptr<TQuery> query(const std::string& db, const std::string& sql,
                                  const std::string& table = "") {
        auto q = std::make_unique<TQuery>();
        q->SetDatabaseName(QString::fromStdString(db));
        q->SetSQL(QString::fromStdString(sql));
        q->SetTableName(QString::fromStdString(table));
        return q;
    }

    // The message of the DatabaseError that opening raises; empty when it opens.
    static std::string openError(TQuery& q) {
        try {
            q.Open();
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return {};
    }

    static QByteArray digest(const std::string& file) {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
};

struct TypeCase {
    const char* column;
    data::TFieldType type;
    Variant value;
};

// One column per declared type; the first record holds values, the second NULLs.
TEST_F(SqliteQuery, DeclaredTypesGiveFieldTypesAndValues) {
    const std::string db = makeDb(
        "CREATE TABLE tipos (i INTEGER, w INT, s SMALLINT, b BIGINT, r REAL, d DOUBLE, "
        "n NUMERIC(10,2), big DECIMAL(20,0), f DATE, ts DATETIME, ti TIME, ok BOOLEAN, "
        "t TEXT, v VARCHAR(30), c CLOB, bl BLOB);"
        "INSERT INTO tipos VALUES (-7, 9007199254740993, 12, 42, 1.5, -0.25, 1234.56, "
        "123456789012345678, '1850-03-04', '1899-12-29 06:00:00', '13:45:30', 1, "
        "'Ñandú €', 'emoji 😀', 'clob', x'00010203');"
        "INSERT INTO tipos VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL);");
    const TypeCase cases[] = {
        {"i", data::ftInteger, Variant(-7)},
        {"w", data::ftLargeint, Variant("9007199254740993")},
        {"s", data::ftInteger, Variant(12)},
        {"b", data::ftLargeint, Variant("42")},
        {"r", data::ftFloat, Variant(1.5)},
        {"d", data::ftFloat, Variant(-0.25)},
        {"n", data::ftFloat, Variant(1234.56)},
        {"big", data::ftBCD, Variant("123456789012345678")},
        {"f", data::ftDate, Variant::date(automation::dateSerial(1850, 3, 4))},
        {"ts", data::ftDateTime, Variant::date(automation::dateSerial(1899, 12, 29) + 0.25)},
        {"ti", data::ftTime, Variant::date((13 * 3600 + 45 * 60 + 30) / 86400.0)},
        {"ok", data::ftBoolean, Variant(true)},
        {"t", data::ftString, Variant("Ñandú €")},
        {"v", data::ftString, Variant("emoji 😀")},
        {"c", data::ftString, Variant("clob")},
        {"bl", data::ftBlob, Variant("(binary, 4 bytes)")},
    };
    auto q = query(db, "", "tipos");
    q->Open();
    ASSERT_EQ(q->FieldCount(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(q->RecordCount(), 2);
    for (int i = 0; i < q->FieldCount(); ++i) {
        const TypeCase& c = cases[i];
        const data::TField& f = q->Fields(i);
        EXPECT_EQ(f.FieldName(), c.column);
        EXPECT_STREQ(data::fieldTypeName(f.DataType()), data::fieldTypeName(c.type)) << c.column;
        EXPECT_EQ(f.Value().type(), c.value.type()) << c.column;
        EXPECT_TRUE(f.Value() == c.value) << c.column << ": " << f.Value().toString();
    }
    q->Next();
    for (int i = 0; i < q->FieldCount(); ++i)
        EXPECT_TRUE(q->Fields(i).Value().isNull()) << cases[i].column;
    EXPECT_EQ(q->WarningCount(), 0);
}

// Columns without a declared type (expressions) take the storage class of their values; INT
// columns are integers while every value fits 32 bits.
TEST_F(SqliteQuery, ValuesDecideTheTypeOfUndeclaredColumns) {
    const std::string db = makeDb(
        "CREATE TABLE n (a INT); INSERT INTO n VALUES (1), (2147483647), (-2147483648);"
        "CREATE TABLE m (a INTEGER); INSERT INTO m VALUES (1), (2147483648);");
    struct Case {
        const char* sql;
        data::TFieldType type;
        Variant first;
    } const cases[] = {
        {"SELECT a FROM n", data::ftInteger, Variant(1)},
        {"SELECT a FROM m", data::ftLargeint, Variant("1")},
        {"SELECT a + 0 FROM n", data::ftInteger, Variant(1)},
        {"SELECT a * 2 FROM n", data::ftLargeint, Variant("2")},
        {"SELECT a / 2.0 FROM n", data::ftFloat, Variant(0.5)},
        {"SELECT CASE a WHEN 1 THEN 1 ELSE 2.5 END FROM n", data::ftFloat, Variant(1.0)},
        {"SELECT 'x' || a FROM n", data::ftString, Variant("x1")},
        {"SELECT CASE a WHEN 1 THEN 'uno' ELSE a END FROM n", data::ftString, Variant("uno")},
        {"SELECT x'FF' FROM n", data::ftBlob, Variant("(binary, 1 bytes)")},
        {"SELECT NULL FROM n", data::ftString, Variant::null()},
        {"WITH w AS (SELECT 5 AS v) SELECT v FROM w;", data::ftInteger, Variant(5)},
        {"VALUES (1), (2)", data::ftInteger, Variant(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto q = query(db, c.sql);
        ASSERT_EQ(openError(*q), "");
        EXPECT_STREQ(data::fieldTypeName(q->Fields(0).DataType()), data::fieldTypeName(c.type));
        EXPECT_EQ(q->Fields(0).Value().type(), c.first.type());
        EXPECT_TRUE(q->Fields(0).Value() == c.first || c.first.isNull())
            << q->Fields(0).Value().toString();
    }
}

TEST_F(SqliteQuery, ValueThatDoesNotFitItsTypeIsTextWithAWarning) {
    const std::string db = makeDb(
        "CREATE TABLE t (n INTEGER, f DATE, r REAL);"
        "INSERT INTO t VALUES (1, '2024-02-29', 1.5), ('uno', 'ayer', 'mucho'), (2.5, 3, NULL);");
    auto q = query(db, "SELECT * FROM t");
    q->Open();
    EXPECT_EQ(q->Fields(0).DataType(), data::ftInteger);
    EXPECT_EQ(q->WarningCount(), 0);
    EXPECT_TRUE(q->Fields(0).Fits());
    q->Next();
    EXPECT_FALSE(q->Fields(0).Fits());
    EXPECT_TRUE(q->Fields(0).Value() == Variant("uno"));
    EXPECT_TRUE(q->Fields(1).Value() == Variant("ayer"));
    EXPECT_TRUE(q->Fields(2).Value() == Variant("mucho"));
    q->Next();
    EXPECT_TRUE(q->Fields(0).Value() == Variant("2.5"));
    EXPECT_TRUE(q->Fields(1).Value() == Variant("3"));
    EXPECT_EQ(q->WarningCount(), 5);
    ASSERT_FALSE(q->Warnings().empty());
    EXPECT_EQ(q->Warnings()[0],
              "record 2, field n: \"uno\" is not a whole number of 32 bits; exported as text.");
}

TEST_F(SqliteQuery, TableNameIsQuotedAsAnIdentifier) {
    const std::string db = makeDb(
        "CREATE TABLE \"mi \"\"tabla\"\" x\" (a TEXT); INSERT INTO \"mi \"\"tabla\"\" x\" "
        "VALUES ('dentro'); CREATE TABLE otra (a TEXT); INSERT INTO otra VALUES ('otra');");
    for (const char* name : {"mi \"tabla\" x", "main.mi \"tabla\" x"}) {
        auto q = query(db, "", name);
        ASSERT_EQ(openError(*q), "") << name;
        EXPECT_TRUE(q->Fields(0).Value() == Variant("dentro")) << name;
    }
    const QByteArray before = digest(db);
    auto q = query(db, "", "otra; DROP TABLE otra");
    EXPECT_NE(openError(*q).find("no such table: otra; DROP TABLE otra"), std::string::npos);
    EXPECT_EQ(digest(db), before);
}

// Statements that write, several statements, ATTACH, VACUUM and pragmas that set a value fail
// with the database's message, and the file is unchanged.
TEST_F(SqliteQuery, QueryThatWritesFailsAndTheDatabaseIsUnchanged) {
    const std::string db = makeDb("CREATE TABLE t (a INT); INSERT INTO t VALUES (1);");
    const QByteArray before = digest(db);
    struct Case {
        std::string sql;
        const char* message;
    } const cases[] = {
        {"INSERT INTO t VALUES (2)", "the query may only read"},
        {"DELETE FROM t", "the query may only read"},
        {"SELECT 1; DELETE FROM t", "more than one statement"},
        {"SELECT 1; COMMIT", "more than one statement"},
        {"CREATE TABLE u (b)", "the query may only read"},
        {"ATTACH '" + path("otra.db") + "' AS o", "the query may only read"},
        {"VACUUM", "the query may only read"},
        {"PRAGMA query_only = 0", "the query may only read"},
        {"PRAGMA user_version = 3", "the query may only read"},
        {"WITH x AS (SELECT 1) DELETE FROM t", "the query may only read"},
        {"COMMIT", "the query may only read"},
    };
    for (const Case& c : cases) {
        auto q = query(db, c.sql);
        const std::string error = openError(*q);
        EXPECT_EQ(error.rfind(db + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.sql << " -> " << error;
    }
    EXPECT_EQ(digest(db), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("otra.db"))));
    auto q = query(db, "SELECT count(*) FROM t");
    q->Open();
    EXPECT_TRUE(q->Fields(0).Value() == Variant(1));
}

TEST_F(SqliteQuery, ErrorsNameTheSourceAndTheReason) {
    const std::string db = makeDb("CREATE TABLE t (a INT);");
    QFile text(dir.filePath(QStringLiteral("texto.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("esto no es una base de datos\n");
    text.close();
    const std::string textPath = text.fileName().toStdString();
    struct Case {
        std::string name, sql, message;
    } const cases[] = {
        {path("falta.db"), "SELECT 1", path("falta.db") + ": the database file does not exist."},
        {textPath, "SELECT 1",
         textPath + ": not an SQLite database (the file does not start with \"SQLite format 3\")."},
        {dir.path().toStdString(), "SELECT 1", dir.path().toStdString() + ": not a file."},
        {db, "SELECT * FROM nada", db + ": SQL error: no such table: nada."},
        {db, "SELEC 1", db + ": SQL error: near \"SELEC\": syntax error (at character 1)."},
        {db, "  -- nada\n", db + ": the query is empty."},
        {"sqlite:" + db, "SELECT * FROM nada", db + ": SQL error: no such table: nada."},
    };
    for (const Case& c : cases) {
        auto q = query(c.name, c.sql);
        EXPECT_EQ(openError(*q), c.message);
        EXPECT_FALSE(q->Active());
    }
}

// The result is read forward only: First runs the query again, going back or reading a record by
// its number is an error, and nothing can be changed.
TEST_F(SqliteQuery, ReadsForwardOnlyAndNeverChanges) {
    const std::string db = makeDb("CREATE TABLE t (a INT); INSERT INTO t VALUES (1), (2), (3);");
    auto q = query(db, "SELECT a FROM t ORDER BY a");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    std::vector<int> seen;
    for (q->First(); !q->Eof(); q->Next()) seen.push_back(q->Fields(0).Value().toInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q->RecNo(), 3);
    q->First();
    EXPECT_EQ(q->Fields(0).Value().toInt(), 1);
    q->Next();
    auto fails = [&](const char* what, auto&& f, const char* message) {
        try {
            f();
            ADD_FAILURE() << what << " did not fail";
        } catch (const data::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    };
    fails(
        "Prior", [&] { q->Prior(); }, "read forward only");
    fails(
        "RecordValue", [&] { q->RecordValue(3, 0); }, "read forward only");
    fails(
        "Edit", [&] { q->Edit(); }, "read-only");
    fails(
        "Append", [&] { q->Append(); }, "read-only");
    fails(
        "Delete", [&] { q->Delete(); }, "read-only");
    EXPECT_FALSE(q->CanModify());
    EXPECT_TRUE(q->IsUniDirectional());
    EXPECT_EQ(q->Fields(0).Value().toInt(), 2);
    q->Last();
    EXPECT_EQ(q->Fields(0).Value().toInt(), 3);
    q->Close();
    EXPECT_EQ(q->RecordCount(), 0);
}

TEST_F(SqliteQuery, FieldDefsComeFromPreparingTheStatementWhileClosed) {
    const std::string db = makeDb("CREATE TABLE t (a INT, b TEXT, c DATE);");
    auto q = query(db, "SELECT c, b, a, 1.5 AS d FROM t");
    q->FieldDefs().Update();
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(q->FieldDefs().Count(), 4);
    std::vector<std::string> names;
    for (const auto& d : q->FieldDefs().items()) names.push_back(d.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(q->FieldDefs()[0].DataType, data::ftDate);
    EXPECT_EQ(q->FieldDefs()[2].DataType, data::ftInteger);
    q->Open();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 0);
}

// Reading the structure again while open (the component's field list does) kept the structure
// but restarted the statement, so the next record was the first one again.
TEST_F(SqliteQuery, FieldDefsUpdateWhileOpenLeavesTheCursorAlone) {
    const std::string db = makeDb("CREATE TABLE t (a INT); INSERT INTO t VALUES (1), (2);");
    auto q = query(db, "SELECT a FROM t ORDER BY a");
    q->Open();
    q->FieldDefs().Update();
    EXPECT_EQ(q->FieldDefs().Count(), 1);
    q->Next();
    EXPECT_EQ(q->Fields(0).Value().toInt(), 2);
}

TEST_F(SqliteQuery, RecognisesTheFileByItsHeader) {
    const std::string db = makeDb("CREATE TABLE t (a);", "datos.xyz");
    QFile other(dir.filePath(QStringLiteral("otro.db")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("SQLite format 2");
    other.close();
    EXPECT_TRUE(TQuery::IsSqliteFile(db));
    EXPECT_FALSE(TQuery::IsSqliteFile(other.fileName().toStdString()));
    EXPECT_FALSE(TQuery::IsSqliteFile(path("falta.db")));
    EXPECT_FALSE(TQuery::IsSqliteFile(dir.path().toStdString()));

    TQuery q;
    q.SetDatabaseName(QStringLiteral("sqlite:") + QString::fromStdString(db));
    EXPECT_EQ(q.SourceName(), db);
    EXPECT_EQ(q.SourceFiles(), (std::vector<std::string>{db, db + "-wal", db + "-journal"}));
    EXPECT_FALSE(q.PasswordInName());
}

TEST(QuerySourceName, PasswordsInAUriAreMasked) {
    struct Case {
        const char* uri;
        const char* shown;
        bool password;
    } const cases[] = {
        {"postgresql://ana:s3cr3t@db.example:5433/ventas",
         "postgresql://ana:***@db.example:5433/ventas", true},
        {"postgres://ana@db/ventas?password=s3cr3t&sslmode=require",
         "postgres://ana@db/ventas?password=***&sslmode=require", true},
        {"postgresql://ana:p%40ss@h1:5432,h2:5433/v?application_name=x",
         "postgresql://ana:***@h1:5432,h2:5433/v?application_name=x", true},
        {"postgresql://ana@db/ventas", "postgresql://ana@db/ventas", false},
        {"postgresql://ana:@db", "postgresql://ana:***@db", false},
        {"postgresql:///ventas?host=/run/pg", "postgresql:///ventas?host=/run/pg", false},
    };
    for (const Case& c : cases) {
        TQuery q;
        q.SetDatabaseName(QString::fromUtf8(c.uri));
        EXPECT_EQ(q.SourceName(), c.shown);
        EXPECT_EQ(q.PasswordInName(), c.password) << c.uri;
        EXPECT_TRUE(q.SourceFiles().empty());
    }
}

}  // namespace
