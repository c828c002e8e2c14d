// TQuery over SQLite files the tests make (query_engines_test.cpp: what PostgreSQL shares).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "automation/dates.h"
#include "data/query.h"
#include "query_fixture.h"

using automation::Variant;
using data::TQuery;
using query_testing::openError;
using query_testing::query;

namespace {

class SqliteQuery : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const char* name = "datos.db") const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Makes (or adds to) a database with the statements given.
    std::string makeDb(const std::string& sql, const char* name = "datos.db") const {
        return query_testing::makeSqlite(path(name), sql);
    }

    QTemporaryDir dir;
};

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

// Columns of NUMERIC affinity without a precision (NUMERIC, DECIMAL, MONEY and any other name
// SQLite gives that affinity) are read as their numbers: 32-bit or 64-bit integers, or floats when
// any value is real. Texts among the numbers are misfits; a column holding only texts stays text.
TEST_F(SqliteQuery, NumericAffinityColumnsTakeTheirTypeFromTheirValues) {
    const std::string db = makeDb(
        "CREATE TABLE v (n NUMERIC, d DECIMAL, m MONEY, c CURRENCY(19), w NUMERIC, "
        "tz TIMESTAMP WITH TIME ZONE, p DECIMAL(20), f FLOAT8);"
        "INSERT INTO v VALUES (14, 14, 3, '2.50', 1, '2024-01-15 10:00:00+01', 5, 1),"
        " (2, 12.25, 9007199254740993, 7, 'n/a', '2024-01-16 10:00:00+01', 6, 'x');");
    auto q = query(db, "SELECT * FROM v");
    ASSERT_EQ(openError(*q), "");
    struct Case {
        data::TFieldType type;
        Variant first;
    } const cases[] = {
        {data::ftInteger, Variant(14)},   {data::ftFloat, Variant(14.0)},
        {data::ftLargeint, Variant("3")}, {data::ftFloat, Variant(2.5)},
        {data::ftInteger, Variant(1)},    {data::ftString, Variant("2024-01-15 10:00:00+01")},
        {data::ftBCD, Variant("5")},      {data::ftString, Variant("1")},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(q->Fields(i).FieldName());
        EXPECT_STREQ(data::fieldTypeName(q->Fields(i).DataType()),
                     data::fieldTypeName(cases[i].type));
        EXPECT_TRUE(q->Fields(i).Value() == cases[i].first) << q->Fields(i).Value().toString();
    }
    q->Next();
    EXPECT_TRUE(q->Fields(2).Value() == Variant("9007199254740993"));
    EXPECT_FALSE(q->Fields(4).Fits());
    EXPECT_TRUE(q->Fields(4).Value() == Variant("n/a"));
    EXPECT_EQ(q->WarningCount(), 1);
    ASSERT_FALSE(q->Warnings().empty());
    EXPECT_EQ(q->Warnings()[0],
              "record 2, field w: \"n/a\" is not a whole number of 32 bits; exported as text.");
}

// DATE and DATETIME columns read numbers as well as ISO texts: Julian days when the column holds
// a real number (an integer among them too, a Julian day at noon stored by NUMERIC affinity),
// Unix times otherwise. A DATE must fall at midnight.
TEST_F(SqliteQuery, DateColumnsReadJulianDaysAndUnixTimes) {
    const std::string db = makeDb(
        "CREATE TABLE u (d DATE, ts DATETIME);"
        "INSERT INTO u VALUES (1164412800, 1164481025), ('2006-11-26', -62135596801),"
        " (1164412801, '2006-11-25 18:57:05.588');"
        "CREATE TABLE j (d DATE, ts TIMESTAMP);"
        "INSERT INTO j VALUES (julianday('2006-11-25'), julianday('2006-11-25 18:57:05.588')),"
        " (julianday('2006-11-25 12:00'), julianday('2006-11-25 12:00')), ('ayer', 1e300);");
    const double day = automation::dateSerial(2006, 11, 25);
    const double moment = day + (18 * 3600 + 57 * 60 + 5.588) / 86400;
    struct Case {
        const char* table;
        int record, field;
        double serial;       // when the value fits
        const char* misfit;  // else the text it keeps
    } const cases[] = {
        {"u", 1, 0, day, nullptr},
        {"u", 1, 1, day + (18 * 3600 + 57 * 60 + 5) / 86400.0, nullptr},
        {"u", 2, 0, day + 1, nullptr},
        {"u", 2, 1, 0, "-62135596801"},
        {"u", 3, 0, 0, "1164412801"},
        {"u", 3, 1, moment, nullptr},
        {"j", 1, 0, day, nullptr},
        {"j", 1, 1, moment, nullptr},
        {"j", 2, 0, 0, "2454065"},
        {"j", 2, 1, day + 0.5, nullptr},
        {"j", 3, 0, 0, "ayer"},
        {"j", 3, 1, 0, "1e+300"},
    };
    for (const char* table : {"u", "j"}) {
        auto q = query(db, std::string("SELECT * FROM ") + table);
        ASSERT_EQ(openError(*q), "");
        EXPECT_EQ(q->Fields(0).DataType(), data::ftDate);
        EXPECT_EQ(q->Fields(1).DataType(), data::ftDateTime);
        int record = 1;
        for (const Case& c : cases) {
            if (std::string(c.table) != table) continue;
            SCOPED_TRACE(std::string(table) + " " + std::to_string(c.record) + "," +
                         std::to_string(c.field));
            while (record < c.record) q->Next(), ++record;
            const Variant v = q->Fields(c.field).Value();
            if (c.misfit) {
                EXPECT_FALSE(q->Fields(c.field).Fits());
                EXPECT_EQ(v.toString(), c.misfit);
            } else {
                ASSERT_EQ(v.type(), automation::VarType::Date) << v.toString();
                EXPECT_NEAR(v.asDate(), c.serial, 1e-9);
            }
        }
    }
}

// A value that can't be written as it is stops nothing: it becomes text, with a warning naming
// the record and the field.
TEST_F(SqliteQuery, HostileValuesBecomeTextWithAWarning) {
    struct Case {
        const char* fault;
        const char* sql;
        Variant value;
        const char* warning;
    };
    const std::string db = makeDb(
        "CREATE TABLE t (r REAL, d NUMERIC(30,2), s TEXT);"
        "INSERT INTO t VALUES (1e999, -1e999, CAST(x'61ff62' AS TEXT));");
    const std::vector<Case> cases = {
        {"infinite REAL", "SELECT r FROM t", Variant("Infinity"),
         "record 1, field r: \"Infinity\" is not a finite number; exported as text."},
        {"infinite NUMERIC", "SELECT d FROM t", Variant("-Infinity"), "is not a finite number"},
        {"infinite expression", "SELECT 1e999 * -1 AS x", Variant("-Infinity"),
         "is not a finite number"},
        {"bytes that are not UTF-8", "SELECT s FROM t",
         Variant("a\xEF\xBF\xBD"
                 "b"),
         "record 1, field s: the text holds bytes that are not UTF-8, exported as U+FFFD"},
        {"bytes that are not UTF-8 in an expression", "SELECT CAST(x'c3' AS TEXT) || 'z' AS e",
         Variant("\xEF\xBF\xBDz"), "field e: the text holds bytes that are not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        auto q = query(db, c.sql);
        ASSERT_EQ(openError(*q), "");
        EXPECT_TRUE(q->Fields(0).Value() == c.value) << q->Fields(0).Value().toString();
        ASSERT_EQ(q->WarningCount(), 1);
        EXPECT_EQ(query_testing::contains(q->Warnings()[0], c.warning), "");
    }
}

// Texts are checked for UTF-8 byte by byte: every well-formed character comes through as it is,
// and every malformed sequence, also one right after a valid character or at the very end, is
// replaced and reported.
TEST_F(SqliteQuery, TextsAreUtf8CheckedToTheirLastByte) {
    struct Case {
        const char* what;
        const char* hex;
        const char* expected;  // null: some bytes replaced with U+FFFD
    };
    const std::vector<Case> cases = {
        {"ASCII", "61626364", "abcd"},
        {"two-byte characters", "c3b161c3a9",
         "\xC3\xB1"
         "a\xC3\xA9"},
        {"a two-byte character last", "6162c3b1", "ab\xC3\xB1"},
        {"the highest two-byte character", "dfbf", "\xDF\xBF"},
        {"a three-byte character", "61e282ac", "a\xE2\x82\xAC"},
        {"a four-byte character", "f09f988061",
         "\xF0\x9F\x98\x80"
         "a"},
        {"a continuation byte after a two-byte character", "c3b180", nullptr},
        {"a lead byte cut off at the end", "61c3", nullptr},
        {"a lead byte before ASCII", "c361", nullptr},
        {"an overlong two-byte form", "c0af", nullptr},
        {"an encoded surrogate", "eda080", nullptr},
        {"a lone continuation byte", "80", nullptr},
    };
    const std::string db = makeDb("CREATE TABLE t (a INT);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto q = query(db, std::string("SELECT CAST(x'") + c.hex + "' AS TEXT) AS e");
        ASSERT_EQ(openError(*q), "");
        const std::string value = q->Fields(0).Value().toString();
        if (c.expected) {
            EXPECT_EQ(value, c.expected);
            EXPECT_EQ(q->WarningCount(), 0);
        } else {
            EXPECT_NE(value.find("\xEF\xBF\xBD"), std::string::npos) << value;
            ASSERT_EQ(q->WarningCount(), 1);
            EXPECT_EQ(query_testing::contains(q->Warnings()[0], "bytes that are not UTF-8"), "");
        }
    }
}

// The values of undeclared columns are scanned in groups: SQLite returns at most 2,000 columns.
TEST_F(SqliteQuery, WideTablesOpen) {
    struct Case {
        const char* what;
        int columns;
        const char* type;
        data::TFieldType expected;
    };
    for (const Case& c :
         std::vector<Case>{{"450 undeclared columns", 450, "", data::ftString},
                           {"2,000 INTEGER columns", 2000, " INTEGER", data::ftInteger}}) {
        SCOPED_TRACE(c.what);
        std::string create = "CREATE TABLE w (", values = "INSERT INTO w VALUES (";
        for (int i = 1; i <= c.columns; ++i) {
            create += (i > 1 ? ", c" : "c") + std::to_string(i) + c.type;
            values += (i > 1 ? ", '" : "'") + std::to_string(i) + "'";
        }
        const std::string name = std::to_string(c.columns) + ".db";
        const std::string db = makeDb(create + ");" + values + ");", name.c_str());
        auto q = query(db, "", "w");
        ASSERT_EQ(openError(*q), "");
        ASSERT_EQ(q->FieldCount(), c.columns);
        EXPECT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->Fields(c.columns - 1).DataType(), c.expected);
        EXPECT_EQ(q->Fields(c.columns - 1).Value().toString(), std::to_string(c.columns));
    }
}

// A statement that runs longer than the time limit is stopped; so is one cancelled from another
// thread.
TEST_F(SqliteQuery, TimeLimitStopsALongQuery) {
    const std::string db = makeDb("CREATE TABLE t (a INT);");
    const char* endless =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";
    auto q = query(db, endless);
    q->SetTimeout(1);
    EXPECT_EQ(query_testing::contains(openError(*q), "ran longer than its time limit of 1 second"),
              "");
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
