// TQuery over a throwaway PostgreSQL cluster.
#include <gtest/gtest.h>

#include <cstdlib>

#include "automation/dates.h"
#include "data/query.h"
#include "pg_cluster.h"

using automation::Variant;
using data::TQuery;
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

    static std::unique_ptr<TQuery> query(const std::string& uri, const std::string& sql,
                                         const std::string& table = "") {
        auto q = std::make_unique<TQuery>();
        q->SetDatabaseName(QString::fromStdString(uri));
        q->SetSQL(QString::fromStdString(sql));
        q->SetTableName(QString::fromStdString(table));
        return q;
    }

    static std::string openError(TQuery& q) {
        try {
            q.Open();
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return {};
    }

    static std::string contains(const std::string& text, const std::string& part) {
        return text.find(part) == std::string::npos ? "missing \"" + part + "\" in: " + text : "";
    }
};

// One column per type; the first record holds values, the second NULLs.
TEST_F(PgQuery, ServerTypesGiveFieldTypesAndValues) {
    pg().psql(
        "CREATE TABLE tipos (s int2, i int4, b int8, r float4, d float8, n numeric(10,2), "
        "big numeric(20,0), libre numeric, f date, ts timestamp, tz timestamptz, ti time, "
        "ok boolean, t text, v varchar(10), c char(3), bl bytea, u uuid, iv interval);"
        "INSERT INTO tipos VALUES (12, -7, 9007199254740993, 0.25, 1.5, 1234.56, "
        "12345678901234567890, 0.1000000000000000000001, '1850-03-04', "
        "'1850-03-04 10:20:30.5', '2024-07-01 12:00:00+00', '13:45:30', true, "
        "'Ñandú 😀', 'abc', 'x', '\\x000102', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '1 day');"
        "INSERT INTO tipos DEFAULT VALUES;",
        "prueba");
    struct Case {
        const char* column;
        data::TFieldType type;
        Variant value;
    } const cases[] = {
        {"s", data::ftInteger, Variant(12)},
        {"i", data::ftInteger, Variant(-7)},
        {"b", data::ftLargeint, Variant("9007199254740993")},
        {"r", data::ftFloat, Variant(0.25)},
        {"d", data::ftFloat, Variant(1.5)},
        {"n", data::ftFloat, Variant(1234.56)},
        {"big", data::ftBCD, Variant("12345678901234567890")},
        {"libre", data::ftBCD, Variant("0.1000000000000000000001")},
        {"f", data::ftDate, Variant::date(automation::dateSerial(1850, 3, 4))},
        {"ts", data::ftDateTime,
         Variant::date(automation::dateTimeSerial(1850, 3, 4, 10, 20, 30.5))},
        // Shown in the local time zone (Europe/Madrid in these tests: summer time, +02).
        {"tz", data::ftDateTime, Variant::date(automation::dateTimeSerial(2024, 7, 1, 14, 0, 0))},
        {"ti", data::ftTime, Variant::date((13 * 3600 + 45 * 60 + 30) / 86400.0)},
        {"ok", data::ftBoolean, Variant(true)},
        {"t", data::ftMemo, Variant("Ñandú 😀")},
        {"v", data::ftString, Variant("abc")},
        {"c", data::ftString, Variant("x  ")},
        {"bl", data::ftBlob, Variant("(binary, 3 bytes)")},
        {"u", data::ftString, Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
        {"iv", data::ftString, Variant("1 day")},
    };
    auto q = query(pg().uri("prueba"), "", "tipos");
    q->FieldDefs().Update();
    ASSERT_EQ(q->FieldDefs().Count(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(q->FieldDefs()[6].DataType, data::ftBCD);
    EXPECT_EQ(q->FieldDefs()[14].Size, 10);
    ASSERT_EQ(openError(*q), "");
    EXPECT_EQ(q->RecordCount(), 2);
    for (int i = 0; i < q->FieldCount(); ++i) {
        const auto& c = cases[i];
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

TEST_F(PgQuery, TableNameIsQuotedAsAnIdentifier) {
    pg().psql(
        "CREATE SCHEMA \"mi esquema\"; CREATE TABLE \"mi esquema\".\"tabla \"\"rara\"\"\" "
        "(a text); INSERT INTO \"mi esquema\".\"tabla \"\"rara\"\"\" VALUES ('dentro');"
        "CREATE TABLE otra (a int); INSERT INTO otra VALUES (1);",
        "prueba");
    auto q = query(pg().uri("prueba"), "", "mi esquema.tabla \"rara\"");
    ASSERT_EQ(openError(*q), "");
    EXPECT_TRUE(q->Fields(0).Value() == Variant("dentro"));
    auto bad = query(pg().uri("prueba"), "", "otra; DROP TABLE otra");
    EXPECT_EQ(contains(openError(*bad), "relation \"otra; DROP TABLE otra\" does not exist"), "");
    EXPECT_EQ(pg().psql("SELECT count(*) FROM otra", "prueba"), "1\n");
}

TEST_F(PgQuery, QueryThatWritesFailsAndTheDatabaseIsUnchanged) {
    pg().psql("CREATE TABLE t (a int); INSERT INTO t VALUES (1); CREATE SEQUENCE s;", "prueba");
    struct Case {
        const char* sql;
        const char* message;
    } const cases[] = {
        {"INSERT INTO t VALUES (2)", "cannot execute INSERT in a read-only transaction"},
        {"COMMIT; DELETE FROM t", "cannot insert multiple commands into a prepared statement"},
        {"SELECT 1; SET default_transaction_read_only = off; DELETE FROM t",
         "cannot insert multiple commands into a prepared statement"},
        {"WITH d AS (DELETE FROM t RETURNING a) SELECT a FROM d", "in a read-only transaction"},
        {"DELETE FROM t RETURNING a", "cannot execute DELETE in a read-only transaction"},
        {"SELECT nextval('s')", "cannot execute nextval() in a read-only transaction"},
        {"CREATE TABLE u (b int)", "cannot execute CREATE TABLE in a read-only transaction"},
    };
    for (const auto& c : cases) {
        auto q = query(pg().uri("prueba"), c.sql);
        const std::string error = openError(*q);
        EXPECT_EQ(contains(error, c.message), "") << c.sql;
        EXPECT_EQ(error.rfind(pg().uri("prueba") + ": ", 0), 0u) << error;
    }
    EXPECT_EQ(pg().psql("SELECT count(*), nextval('s') FROM t", "prueba"), "1|1\n");
}

TEST_F(PgQuery, ErrorsNameTheSourceAndTheReason) {
    const int closed = PgCluster::freePort();
    const std::string refused =
        "postgresql://exceldatos@127.0.0.1:" + std::to_string(closed) + "/prueba";
    const std::string wrong =
        "postgresql://secret:mala@" +
        pg().uri("prueba").substr(std::string("postgresql://exceldatos@").size());
    const std::string masked = "postgresql://secret:***@" + wrong.substr(wrong.find('@') + 1);
    struct Case {
        std::string uri, sql, starts, part;
    } const cases[] = {
        {refused, "SELECT 1", refused + ": can't connect: ",
         "\"127.0.0.1\", port " + std::to_string(closed) + " failed: Connection refused"},
        {wrong, "SELECT 1",
         masked + ": can't connect: ", "password authentication failed for user \"secret\""},
        {pg().uri("prueba", "secret"), "SELECT 1", pg().uri("prueba", "secret"),
         "no password supplied"},
        {pg().uri("nada"), "SELECT 1",
         pg().uri("nada") + ": can't connect: ", "database \"nada\" does not exist"},
        {pg().uri("prueba"), "SELECT * FROM nada", pg().uri("prueba") + ": ",
         "SQL error: relation \"nada\" does not exist (at character 15)."},
        {pg().uri("prueba"), "SELECT 1/0", pg().uri("prueba") + ": ",
         "SQL error: division by zero"},
        {"postgresql://a@b/?clave=1", "SELECT 1",
         "postgresql://a@b/?clave=1: not a valid connection URI: ", "\"clave\""},
    };
    ::unsetenv("PGPASSWORD");
    for (const Case& c : cases) {
        auto q = query(c.uri, c.sql);
        const std::string error = openError(*q);
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        EXPECT_EQ(contains(error, c.part), "");
        EXPECT_EQ(error.find("mala"), std::string::npos) << error;
        EXPECT_FALSE(q->Active());
    }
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

// The rows come one at a time: First runs the query again in the same snapshot, so the rows and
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

}  // namespace
