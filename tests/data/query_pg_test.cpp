// TQuery over a throwaway PostgreSQL cluster (query_engines_test.cpp: what SQLite shares).
#include <gtest/gtest.h>

#include <cstdlib>

#include "automation/dates.h"

#include "data/query.h"
#include "pg_cluster.h"
#include "query_fixture.h"

using automation::Variant;
using query_testing::openError;
using query_testing::query;
using test_support::PgCluster;

namespace {

class PgQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_PG_CLUSTER();
        pg().psql("DROP DATABASE IF EXISTS prueba");
        pg().psql("CREATE DATABASE prueba");
    }

    static PgCluster& pg() { return PgCluster::shared(); }
};

TEST_F(PgQuery, ValueThatDoesNotFitItsTypeIsTextWithAWarning) {
    auto q = query(pg().uri("prueba"),
                   "SELECT 'infinity'::date AS f, 'NaN'::float8 AS r, '0044-03-15 BC'::date AS g");
    ASSERT_EQ(openError(*q), "");
    EXPECT_TRUE(q->Fields(0).Value() == Variant("infinity"));
    EXPECT_TRUE(q->Fields(1).Value() == Variant("NaN"));
    EXPECT_TRUE(q->Fields(2).Value() == Variant("0044-03-15 BC"));
    EXPECT_EQ(q->WarningCount(), 3);
    ASSERT_EQ(q->Warnings().size(), 3u);
    EXPECT_EQ(q->Warnings()[0],
              "record 1, field f: \"infinity\" is not a date from the year 1 to 9999; exported as "
              "text.");
}

TEST_F(PgQuery, PasswordComesFromTheEnvironmentOrTheUri) {
    const std::string rest =
        pg().uri("prueba").substr(std::string("postgresql://exceldatos@").size());
    auto inUri = query("postgresql://secret:secreta@" + rest, "SELECT current_user::text");
    EXPECT_TRUE(inUri->PasswordInName());
    EXPECT_EQ(inUri->SourceName(), "postgresql://secret:***@" + rest);
    ASSERT_EQ(openError(*inUri), "");
    EXPECT_TRUE(inUri->Fields(0).Value() == Variant("secret"));

    ::setenv("PGPASSWORD", "secreta", 1);
    auto fromEnv = query(pg().uri("prueba", "secret"), "SELECT 1");
    EXPECT_FALSE(fromEnv->PasswordInName());
    EXPECT_EQ(openError(*fromEnv), "");
    ::unsetenv("PGPASSWORD");
}

// The rows come one at a time: First reads them again from the held result, so the rows and
// the count agree; closing in the middle of a large result leaves the connection usable.
TEST_F(PgQuery, ReadsForwardOnlyInOneSnapshot) {
    pg().psql("CREATE TABLE t (a int); INSERT INTO t SELECT generate_series(1, 3);", "prueba");
    auto q = query(pg().uri("prueba"), "SELECT a FROM t ORDER BY a;");
    ASSERT_EQ(openError(*q), "");
    EXPECT_EQ(q->RecordCount(), 3);
    pg().psql("INSERT INTO t VALUES (4)", "prueba");
    std::vector<int> seen;
    for (int pass = 0; pass < 2; ++pass)
        for (q->First(); !q->Eof(); q->Next()) seen.push_back(q->Fields(0).Value().toInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_THROW(q->Prior(), data::DatabaseError);
    q->Close();

    auto big = query(pg().uri("prueba"), "SELECT generate_series(1, 2000000) AS n");
    ASSERT_EQ(openError(*big), "");
    EXPECT_EQ(big->RecordCount(), 2000000);
    EXPECT_EQ(big->Fields(0).DataType(), data::ftInteger);
    big->Next();
    EXPECT_TRUE(big->Fields(0).Value() == Variant(2));
    big->Close();
    ASSERT_EQ(openError(*big), "");
    EXPECT_TRUE(big->Fields(0).Value() == Variant(1));
}

// A database in SQL_ASCII gives its text's bytes as they were stored: those that are not UTF-8
// become U+FFFD, with a warning naming the record and field.
// Queries opened one after another in the snapshot a first query holds see no commit made
// meanwhile; a snapshot name that is not one is refused before it reaches a statement.
TEST_F(PgQuery, QueriesShareTheSnapshotTheFirstOneHolds) {
    pg().psql("CREATE TABLE t (a int); INSERT INTO t VALUES (1);", "prueba");
    data::TQuery holder;
    holder.SetDatabaseName(QString::fromStdString(pg().uri("prueba")));
    const QString snapshot = holder.HoldSnapshot();
    ASSERT_FALSE(snapshot.isEmpty());
    pg().psql("INSERT INTO t VALUES (2)", "prueba");
    data::TQuery later;
    later.SetDatabaseName(QString::fromStdString(pg().uri("prueba")));
    later.SetSnapshot(snapshot);
    later.SetSQL("SELECT a FROM t");
    ASSERT_EQ(openError(later), "");
    EXPECT_EQ(later.RecordCount(), 1);
    later.Close();

    later.SetSnapshot("1'; DROP TABLE t; --");
    EXPECT_NE(openError(later).find("is not the name of a snapshot"), std::string::npos);
    EXPECT_NE(pg().psql("SELECT count(*) FROM t", "prueba").find('2'), std::string::npos);
}

TEST_F(PgQuery, BytesThatAreNotUtf8AreReplaced) {
    pg().psql("DROP DATABASE IF EXISTS ascii");
    pg().psql(
        "CREATE DATABASE ascii ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' "
        "TEMPLATE template0");
    pg().psql(
        "SET client_encoding TO SQL_ASCII; CREATE TABLE t (t text);"
        "INSERT INTO t VALUES (E'a\\377b');",
        "ascii");
    auto q = query(pg().uri("ascii"), "SELECT t FROM t");
    ASSERT_EQ(openError(*q), "");
    EXPECT_TRUE(q->Fields(0).Value() == Variant("a\xEF\xBF\xBD"
                                                "b"));
    ASSERT_EQ(q->WarningCount(), 1);
    EXPECT_EQ(
        q->Warnings()[0].rfind("record 1, field t: the text holds bytes that are not UTF-8", 0), 0u)
        << q->Warnings()[0];
}

// The query runs once on the server, however often its rows are counted and read: a function
// that writes through a connection of its own (which the read-only session can't stop) is
// called once per row.
TEST_F(PgQuery, QueryRunsOnceOnTheServer) {
    pg().psql(
        "CREATE EXTENSION dblink; CREATE TABLE calls (n int);"
        "CREATE FUNCTION logged(n int) RETURNS int VOLATILE LANGUAGE sql AS $$"
        " SELECT dblink_exec('" +
            pg().uri("prueba") +
            "', 'INSERT INTO calls VALUES (' || n || ')');"
            " SELECT n $$;",
        "prueba");
    auto q = query(pg().uri("prueba"), "SELECT logged(i) AS n FROM generate_series(1, 5) i");
    ASSERT_EQ(openError(*q), "");
    EXPECT_EQ(q->RecordCount(), 5);
    for (int pass = 0; pass < 2; ++pass) {
        int seen = 0;
        for (q->First(); !q->Eof(); q->Next()) seen += q->Fields(0).Value().toInt();
        EXPECT_EQ(seen, 15);
    }
    q->Close();
    EXPECT_EQ(pg().psql("SELECT count(*), count(DISTINCT n) FROM calls", "prueba"), "5|5\n");
}

// Times at the ends of the day stay times: 24:00 is the end of day 0, and a fraction beyond the
// millisecond is cut, never carried into the next day, with one warning per field that loses
// digits.
TEST_F(PgQuery, TimesAtTheEndsOfTheDay) {
    auto q = query(pg().uri("prueba"),
                   "SELECT '00:00'::time AS a, '24:00'::time AS b, '23:59:59.999999'::time AS c,"
                   " '2005-07-27 23:59:59.9999'::timestamp AS d, '12:00:00.250'::time AS e"
                   " FROM generate_series(1, 2)");
    ASSERT_EQ(openError(*q), "");
    q->Next();
    const std::string cut =
        ": fractions of a second past the millisecond are dropped (the first such value of the "
        "field; later ones are not reported).";
    EXPECT_EQ(q->Warnings(),
              (std::vector<std::string>{"record 1, field c" + cut, "record 1, field d" + cut}));
    EXPECT_TRUE(q->Fields(0).Value() == Variant::date(0));
    EXPECT_TRUE(q->Fields(1).Value() == Variant::date(1));
    const double lastMillisecond = 86399.999 / 86400;
    EXPECT_NEAR(q->Fields(2).Value().asDate(), lastMillisecond, 1e-10);
    EXPECT_NEAR(q->Fields(3).Value().asDate(),
                automation::dateSerial(2005, 7, 27) + lastMillisecond, 1e-10);
}

// A timestamptz keeps the wall time of the session's time zone (PGTZ here; the server's setting
// otherwise), whatever the exporting machine's zone, and the zone is named once per field set,
// however many such fields and records there are.
TEST_F(PgQuery, TimestampTzKeepsTheSessionsWallTime) {
    struct Case {
        const char* pgtz;  // nullptr: the server's zone (Europe/Madrid, as the machine's)
        const char* zone;
        double hours;  // of 2024-07-01 12:00:00+00
    } const cases[] = {
        {"Asia/Kolkata", "Asia/Kolkata", 17.5},
        {"America/Sao_Paulo", "America/Sao_Paulo", 9},
        {nullptr, "Europe/Madrid", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        if (c.pgtz) ::setenv("PGTZ", c.pgtz, 1);
        auto q = query(pg().uri("prueba"),
                       "SELECT t AS a, t AS b FROM (VALUES ('2024-07-01 12:00:00+00'::timestamptz),"
                       " ('2024-07-01 12:00:00.25+00'::timestamptz)) v(t)");
        const std::string error = openError(*q);
        ::unsetenv("PGTZ");
        ASSERT_EQ(error, "");
        const double day = automation::dateSerial(2024, 7, 1);
        EXPECT_NEAR(q->Fields(1).Value().asDate(), day + c.hours / 24, 1e-10);
        q->Next();
        EXPECT_NEAR(q->Fields(0).Value().asDate(), day + (c.hours * 3600 + 0.25) / 86400, 1e-10);
        EXPECT_EQ(q->Warnings(),
                  std::vector<std::string>{"field a: date-times with a time zone are shown in the "
                                           "session's time zone, " +
                                           std::string(c.zone) + ", without their offset."});
    }
}

// The session's statement_timeout stops a statement that runs too long; a ';' in a URI value,
// which the connection would turn into a blank, is refused.
TEST_F(PgQuery, TimeLimitAndUriValuesThatCannotPass) {
    auto slow = query(pg().uri("prueba"), "SELECT pg_sleep(30) IS NULL AS x");
    slow->SetTimeout(1);
    EXPECT_EQ(query_testing::contains(openError(*slow), "time limit of 1 second."), "");

    auto semicolon = query(pg().uri("prueba") + "?application_name=a;b", "SELECT 1");
    EXPECT_EQ(
        query_testing::contains(openError(*semicolon), "the URI's application_name holds a ';'"),
        "");
}

}  // namespace
