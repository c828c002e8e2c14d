// TQuery behaviours both engines share, run on an SQLite file and, when the cluster runs, on a
// throwaway PostgreSQL database; each engine has its own statements and messages.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <vector>

#include "automation/dates.h"
#include "pg_cluster.h"
#include "query_fixture.h"

using automation::Variant;
using query_testing::contains;
using query_testing::openError;
using query_testing::query;
using test_support::PgCluster;

namespace {

enum class Engine { Sqlite, Postgres };

// Fixture for the tests that run once per engine. GoogleTest builds a new object for each run, so
// the folder and the kept state start fresh. A test makes its database with makeDb, calls keep
// where it must prove that nothing was written, runs its queries, and then asks changed.
class Query : public ::testing::TestWithParam<Engine> {
  protected:
    // SQLite returns before the cluster check, so its half of the tests needs no PostgreSQL
    // server.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (sqlite()) return;
        REQUIRE_PG_CLUSTER();
        // The cluster is shared by the tests, so the database of an earlier one may still exist
        // and would make CREATE DATABASE fail. PostgreSQL refuses to drop a database with open
        // sessions, so no query may outlive its test.
        pg().psql("DROP DATABASE IF EXISTS prueba");
        pg().psql("CREATE DATABASE prueba");
    }

    bool sqlite() const { return GetParam() == Engine::Sqlite; }
    static PgCluster& pg() { return PgCluster::shared(); }
    std::string path(const char* name) const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Runs the statements on the test's database, the file datos.db or the database "prueba",
    // and returns the name a query opens it by.
    std::string makeDb(const std::string& sql) const {
        // For SQLite, a second call adds to the same file. For PostgreSQL, SetUp has already
        // created the database, so empty statements just give its URI.
        if (sqlite()) return query_testing::makeSqlite(path("datos.db"), sql);
        if (!sql.empty()) pg().psql(sql, "prueba");
        return pg().uri("prueba");
    }

    // Notes what must stay as it is: the file's bytes, or PostgreSQL's answer to check.
    void keep(const std::string& check, const std::string& answer) {
        // Call this after makeDb and before the queries under test, as the digest is taken here.
        // The PostgreSQL check is not run yet: the caller states the answer it expects, and a
        // wrong one shows up only in changed.
        if (sqlite()) kept_ = query_testing::digest(path("datos.db")).toHex().toStdString();
        check_ = check;
        answer_ = answer;
    }
    // Empty while the database is as kept; else what changed.
    std::string changed() const {
        // The digest covers the whole file, so even a rewrite that leaves the rows alike counts as
        // a change.
        if (sqlite())
            return query_testing::digest(path("datos.db")).toHex().toStdString() == kept_
                       ? ""
                       : "the file's bytes changed";
        // The answer is compared with its line end, as in "1\n". The check runs anew on each call,
        // so one with a side effect, such as nextval, allows a single call to changed.
        const std::string now = pg().psql(check_, "prueba");
        return now == answer_ ? "" : check_ + " answers " + now;
    }

    // Holds the SQLite file and the other files a test makes; QTemporaryDir deletes the folder
    // when the fixture is destroyed.
    QTemporaryDir dir;

  private:
    std::string kept_, check_, answer_;
};

struct TypeCase {
    const char* column;
    data::TFieldType type;
    // Expected in the first record, in both type and value. Numbers a double can't hold are
    // written as text: 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992.
    Variant value;
};

// What the structure read before opening says of one field.
struct DefCase {
    // Position in FieldDefs, from 0. An empty type or size below means that property is not
    // checked.
    int index;
    std::optional<data::TFieldType> type;
    std::optional<int> size;
};

struct TypesData {
    const char* create;
    // In the order of the columns in `create`, because the test pairs entry i with field i.
    std::vector<TypeCase> fields;
    std::vector<DefCase> defs;
};

// One column per declared type; the first record holds values, the second NULLs.
TypesData sqliteTypes() {
    // Columns w and b both expect ftLargeint: w holds a number beyond 32 bits, while b holds only
    // 42 but is declared BIGINT. Times are fractions of a day: 06:00 adds 0.25 to its date's
    // number, and 13:45:30 is 49530 seconds of 86400, about 0.5733. The empty last list leaves
    // only the number of field definitions to check before opening.
    return {
        "CREATE TABLE tipos (i INTEGER, w INT, s SMALLINT, b BIGINT, r REAL, d DOUBLE, "
        "n NUMERIC(10,2), big DECIMAL(20,0), f DATE, ts DATETIME, ti TIME, ok BOOLEAN, "
        "t TEXT, v VARCHAR(30), c CLOB, bl BLOB);"
        "INSERT INTO tipos VALUES (-7, 9007199254740993, 12, 42, 1.5, -0.25, 1234.56, "
        "123456789012345678, '1850-03-04', '1899-12-29 06:00:00', '13:45:30', 1, "
        "'Ñandú €', 'emoji 😀', 'clob', x'00010203');"
        "INSERT INTO tipos VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL);",
        {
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
        },
        {},
    };
}

// One column per server type; the first record holds values, the second NULLs.
TypesData pgTypes() {
    // numeric(10,2) fits a double and is expected as ftFloat; numeric(20,0) and the unbounded
    // numeric are expected as ftBCD, with their digits kept as text. char(3) pads 'x' to three
    // characters. In the last list, 6 is the column big and 14 is v, whose size is the 10 of
    // varchar(10). DEFAULT VALUES makes the record of NULLs, as no column has a default.
    return {
        "CREATE TABLE tipos (s int2, i int4, b int8, r float4, d float8, n numeric(10,2), "
        "big numeric(20,0), libre numeric, f date, ts timestamp, tz timestamptz, ti time, "
        "ok boolean, t text, v varchar(10), c char(3), bl bytea, u uuid, iv interval, m money);"
        "INSERT INTO tipos VALUES (12, -7, 9007199254740993, 0.25, 1.5, 1234.56, "
        "12345678901234567890, 0.1000000000000000000001, '1850-03-04', "
        "'1850-03-04 10:20:30.5', '2024-07-01 12:00:00+00', '13:45:30', true, "
        "'Ñandú 😀', 'abc', 'x', '\\x000102', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '1 day', "
        "-1234.5);"
        "INSERT INTO tipos DEFAULT VALUES;",
        {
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
            // The wall time of the session's time zone (the cluster's, Europe/Madrid in these
            // tests: summer time, +02).
            {"tz", data::ftDateTime,
             Variant::date(automation::dateTimeSerial(2024, 7, 1, 14, 0, 0))},
            {"ti", data::ftTime, Variant::date((13 * 3600 + 45 * 60 + 30) / 86400.0)},
            {"ok", data::ftBoolean, Variant(true)},
            {"t", data::ftMemo, Variant("Ñandú 😀")},
            {"v", data::ftString, Variant("abc")},
            {"c", data::ftString, Variant("x  ")},
            {"bl", data::ftBlob, Variant("(binary, 3 bytes)")},
            {"u", data::ftString, Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
            {"iv", data::ftString, Variant("1 day")},
            {"m", data::ftCurrency, Variant(-1234.5)},
        },
        {{6, data::ftBCD, std::nullopt}, {14, std::nullopt, 10}},
    };
}

TEST_P(Query, ColumnTypesGiveFieldTypesAndValues) {
    const TypesData t = sqlite() ? sqliteTypes() : pgTypes();
    auto q = query(makeDb(t.create), "", "tipos");
    // Reads the structure while the query is still closed, so the definitions are tested apart
    // from the fields that Open gives.
    q->FieldDefs().Update();
    ASSERT_EQ(q->FieldDefs().Count(), static_cast<int>(t.fields.size()));
    for (const DefCase& d : t.defs) {
        if (d.type) EXPECT_EQ(q->FieldDefs()[d.index].DataType, *d.type) << d.index;
        if (d.size) EXPECT_EQ(q->FieldDefs()[d.index].Size, *d.size) << d.index;
    }
    ASSERT_EQ(openError(*q), "");
    // ASSERT, not EXPECT: the loops below index t.fields by field number and would run past its
    // end if the query had more fields.
    ASSERT_EQ(q->FieldCount(), static_cast<int>(t.fields.size()));
    // Counting must not move the query: the loop below still expects the first record.
    EXPECT_EQ(q->RecordCount(), 2);
    for (int i = 0; i < q->FieldCount(); ++i) {
        const TypeCase& c = t.fields[i];
        const data::TField& f = q->Fields(i);
        EXPECT_EQ(f.FieldName(), c.column);
        // Compared by name so that a failure prints readable types.
        EXPECT_STREQ(data::fieldTypeName(f.DataType()), data::fieldTypeName(c.type)) << c.column;
        EXPECT_EQ(f.Value().type(), c.value.type()) << c.column;
        EXPECT_TRUE(f.Value() == c.value) << c.column << ": " << f.Value().toString();
    }
    // On to the second record, where each column is NULL.
    q->Next();
    for (int i = 0; i < q->FieldCount(); ++i)
        EXPECT_TRUE(q->Fields(i).Value().isNull()) << t.fields[i].column;
    // The server's fields name the clock of their date-times with a time zone.
    const std::vector<std::string> zone = {
        "field tz: date-times with a time zone are shown in the session's time zone, "
        "Europe/Madrid, without their offset."};
    // The whole list is compared, so an unexpected warning fails too. The half second in ts, for
    // example, must bring none.
    EXPECT_EQ(q->Warnings(), sqlite() ? std::vector<std::string>{} : zone);
}

// A table name is one identifier, however it is spelled: a name that smuggles a statement in
// names no table, and the database is unchanged.
TEST_P(Query, TableNameIsQuotedAsAnIdentifier) {
    struct Data {
        const char* create;
        std::vector<const char*> names;  // of the table that holds 'dentro'
        const char* refused;             // the message for "otra; DROP TABLE otra"
        const char* check;
        const char* answer;
    };
    // Inside a quoted identifier a double quote is written twice, so the SQLite table is really
    // called mi "tabla" x. Its second spelling puts SQLite's schema name main before a dot; the
    // PostgreSQL name is split the same way, into the schema mi esquema and the table tabla
    // "rara". The table otra exists so that a DROP that got through would have something to drop:
    // the file's bytes or the count would show it.
    const Data d =
        sqlite() ? Data{"CREATE TABLE \"mi \"\"tabla\"\" x\" (a TEXT); INSERT INTO \"mi "
                        "\"\"tabla\"\" x\" VALUES ('dentro'); CREATE TABLE otra (a TEXT); "
                        "INSERT INTO otra VALUES ('otra');",
                        {"mi \"tabla\" x", "main.mi \"tabla\" x"},
                        "no such table: otra; DROP TABLE otra",
                        "",
                        ""}
                 : Data{"CREATE SCHEMA \"mi esquema\"; CREATE TABLE \"mi esquema\".\"tabla "
                        "\"\"rara\"\"\" (a text); INSERT INTO \"mi esquema\".\"tabla "
                        "\"\"rara\"\"\" VALUES ('dentro'); CREATE TABLE otra (a int); INSERT "
                        "INTO otra VALUES (1);",
                        {"mi esquema.tabla \"rara\""},
                        "relation \"otra; DROP TABLE otra\" does not exist",
                        "SELECT count(*) FROM otra",
                        "1\n"};
    const std::string db = makeDb(d.create);
    keep(d.check, d.answer);
    for (const char* name : d.names) {
        auto q = query(db, "", name);
        ASSERT_EQ(openError(*q), "") << name;
        EXPECT_TRUE(q->Fields(0).Value() == Variant("dentro")) << name;
    }
    // The whole text has to be looked up as a single name, which is why the expected message
    // repeats it with its semicolon.
    auto bad = query(db, "", "otra; DROP TABLE otra");
    EXPECT_EQ(contains(openError(*bad), d.refused), "");
    EXPECT_EQ(changed(), "");
}

// Statements that write, several statements, and on SQLite ATTACH, VACUUM and pragmas that set a
// value, fail with the database's message, and the database is unchanged.
TEST_P(Query, QueryThatWritesFailsAndTheDatabaseIsUnchanged) {
    struct Case {
        std::string sql;
        const char* message;
    };
    const std::vector<Case> sqliteCases = {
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
    // These messages are the server's own. A single statement that writes meets the read-only
    // transaction; a text with several is refused when it is prepared, so its COMMIT or SET never
    // runs to lift that protection.
    const std::vector<Case> pgCases = {
        {"INSERT INTO t VALUES (2)", "cannot execute INSERT in a read-only transaction"},
        {"COMMIT; DELETE FROM t", "cannot insert multiple commands into a prepared statement"},
        {"SELECT 1; SET default_transaction_read_only = off; DELETE FROM t",
         "cannot insert multiple commands into a prepared statement"},
        {"WITH d AS (DELETE FROM t RETURNING a) SELECT a FROM d", "in a read-only transaction"},
        {"DELETE FROM t RETURNING a", "cannot execute DELETE in a read-only transaction"},
        {"SELECT nextval('s')", "cannot execute nextval() in a read-only transaction"},
        {"CREATE TABLE u (b int)", "cannot execute CREATE TABLE in a read-only transaction"},
    };
    // With one row and an unused sequence, the check answers "1|1". Had a query advanced the
    // sequence, it would answer 2 for the second number, since PostgreSQL does not take back
    // nextval when a transaction is rolled back.
    const std::string db =
        makeDb(sqlite() ? "CREATE TABLE t (a INT); INSERT INTO t VALUES (1);"
                        : "CREATE TABLE t (a int); INSERT INTO t VALUES (1); CREATE SEQUENCE s;");
    // The sequence's next value is asked only once, after the queries.
    keep("SELECT count(*), nextval('s') FROM t", "1|1\n");
    for (const Case& c : sqlite() ? sqliteCases : pgCases) {
        auto q = query(db, c.sql);
        const std::string error = openError(*q);
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the source.
        EXPECT_EQ(error.rfind(db + ": ", 0), 0u) << error;
        EXPECT_EQ(contains(error, c.message), "") << c.sql;
    }
    EXPECT_EQ(changed(), "");
    if (!sqlite()) return;
    // The refused ATTACH must not have left a new file behind either.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("otra.db"))));
    // After all the refusals the file must still open and give its one row.
    auto q = query(db, "SELECT count(*) FROM t");
    q->Open();
    EXPECT_TRUE(q->Fields(0).Value() == Variant(1));
}

// A message that the source could not be opened or the query failed begins with the source (its
// password masked) and says why; a message of the engine that varies between versions is
// checked for its telling part.
TEST_P(Query, ErrorsNameTheSourceAndTheReason) {
    struct Case {
        std::string source, sql, starts, part;  // no part: the message is `starts` exactly
    };
    // The cases are built in lambdas because building them has effects: this one writes files, the
    // other asks the cluster for ports and URIs. Only the one for the current engine is called.
    auto sqliteCases = [&] {
        const std::string db = makeDb("CREATE TABLE t (a INT);");
        // A file that exists but holds plain text, to tell "not a database" from "does not exist".
        // It is closed before the queries so that its bytes are on disk.
        QFile text(dir.filePath(QStringLiteral("texto.db")));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("esto no es una base de datos\n");
        text.close();
        const std::string textPath = text.fileName().toStdString();
        const std::string folder = dir.path().toStdString();
        return std::vector<Case>{
            {path("falta.db"), "SELECT 1", path("falta.db") + ": the database file does not exist.",
             ""},
            {textPath, "SELECT 1",
             textPath +
                 ": not an SQLite database (the file does not start with \"SQLite format 3\").",
             ""},
            {folder, "SELECT 1", folder + ": not a file.", ""},
            {db, "SELECT * FROM nada", db + ": SQL error: no such table: nada.", ""},
            {db, "SELEC 1", db + ": SQL error: near \"SELEC\": syntax error (at character 1).", ""},
            {db, "  -- nada\n", db + ": the query is empty.", ""},
            {"sqlite:" + db, "SELECT * FROM nada", db + ": SQL error: no such table: nada.", ""},
        };
    };
    auto pgCases = [&] {
        // A port with no listener, so the connection is refused at once.
        const int closed = PgCluster::freePort();
        const std::string refused =
            "postgresql://exceldatos@127.0.0.1:" + std::to_string(closed) + "/prueba";
        // Swaps the user in the cluster's URI for one with a wrong password, keeping host, port
        // and database. It relies on uri() beginning with exactly the prefix whose length is cut
        // off.
        const std::string wrong =
            "postgresql://secret:mala@" +
            pg().uri("prueba").substr(std::string("postgresql://exceldatos@").size());
        const std::string masked = "postgresql://secret:***@" + wrong.substr(wrong.find('@') + 1);
        // The case without a password needs PGPASSWORD unset, as libpq would otherwise take the
        // password from there; hence the unsetenv before the loop. Character 15 is where nada
        // starts in "SELECT * FROM nada", counting from 1. The last URI fails on its unknown
        // parameter while being parsed, so its host need not exist.
        return std::vector<Case>{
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
    };
    ::unsetenv("PGPASSWORD");
    for (const Case& c : sqlite() ? sqliteCases() : pgCases()) {
        auto q = query(c.source, c.sql);
        const std::string error = openError(*q);
        if (c.part.empty()) {
            EXPECT_EQ(error, c.starts);
        } else {
            EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
            EXPECT_EQ(contains(error, c.part), "");
        }
        // Checked in each case, so the wrong password may not appear in the part of the message
        // that comes from the server or library either.
        EXPECT_EQ(error.find("mala"), std::string::npos) << error;
        // An Open that threw must leave the query closed.
        EXPECT_FALSE(q->Active());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Query, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) {
                             // Ends the test's name, as in
                             // Engines/Query.ErrorsNameTheSourceAndTheReason/Sqlite. GoogleTest
                             // requires these suffixes to be unique and without spaces.
                             return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
