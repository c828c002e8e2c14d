// TQuery over a throwaway PostgreSQL cluster (query_engines_test.cpp: what SQLite shares).
#include <gtest/gtest.h>

#include <cstdlib>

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
