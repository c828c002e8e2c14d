/*
 * Builds the SQL that lists the tables of a SQLite or PostgreSQL database and that splits a
 * statement's result by a field. Tables runs its statement and returns the rows as CatalogTable
 * entries; SelectAll, ValueCounts and OrderedBy just return text for the caller to run.
 * ValueCounts and OrderedBy belong together: both sort by the same field, so the counts of one
 * mark off runs of rows in the other.
 */
#include "data/database_catalog.h"

#include "data/query.h"
#include "query_connection.h"

namespace data {

using query_text::innerStatement;
using query_text::quoteIdentifier;

namespace {

// A text as a PostgreSQL escape string literal: E'...' with ' and \ escaped, read the same
// whatever standard_conforming_strings says.
std::string postgresLiteral(const std::string& text) {
    std::string q = "E'";
    for (char c : text) {
        // The character is doubled: O'Brien becomes E'O''Brien'.
        if (c == '\'' || c == '\\') q += c;
        q += c;
    }
    return q + "'";
}

std::string sqliteTables(bool views) {
    // The same four columns in the same order as in postgresTables, because Tables reads them by
    // position. The underscore is escaped since a bare one in LIKE matches any character.
    return std::string(
               "SELECT '' AS schema_name, name, type = 'view' AS is_view, 1 AS readable "
               "FROM sqlite_master WHERE type IN ('table'") +
           (views ? ", 'view'" : "") + ") AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
}

std::string postgresTables(bool views, const std::string& schema) {
    const std::string kinds = views ? "'r', 'p', 'f', 'v', 'm'" : "'r', 'p', 'f'";
    // Without a schema, the schemas on the connection's search path are listed.
    const std::string schemas = schema.empty() ? "n.nspname = ANY (current_schemas(false))"
                                               : "n.nspname = " + postgresLiteral(schema);
    // Partitions are left out, as their rows are read through the partitioned parent table.
    return "SELECT n.nspname::text AS schema_name, c.relname::text AS name, "
           "c.relkind IN ('v', 'm') AS is_view, "
           "has_table_privilege(c.oid, 'SELECT') AS readable "
           "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
           "WHERE c.relkind IN (" +
           kinds + ") AND NOT c.relispartition AND " + schemas +
           " AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
           "AND n.nspname NOT LIKE 'pg\\_%' ORDER BY c.relname, n.nspname";
}

bool truth(const automation::Variant& v) {
    return !v.isNull() && v.toBool();
}

// The result of statement as a subquery.
std::string subquery(const std::string& statement) {
    // The line break before the parenthesis ends a -- comment that closes the statement, which
    // would otherwise swallow it.
    return "(\n" + innerStatement(statement) + "\n) AS exceldatos_q";
}

}  // namespace

std::vector<CatalogTable> DatabaseCatalog::Tables(bool views, const std::string& schema) const {
    const bool postgres = TQuery::SchemeOf(databaseName_) == TQuery::Scheme::Postgres;
    TQuery query;
    query.SetDatabaseName(databaseName_);
    query.SetTimeout(timeout_);
    query.SetSnapshot(snapshot_);
    query.SetSQL(
        QString::fromStdString(postgres ? postgresTables(views, schema) : sqliteTables(views)));
    query.Open();
    std::vector<CatalogTable> tables;
    for (query.First(); !query.Eof(); query.Next()) {
        CatalogTable t;
        t.schema = postgres ? query.Fields(0).Value().toString() : "";
        t.name = query.Fields(1).Value().toString();
        t.view = truth(query.Fields(2).Value());
        t.readable = truth(query.Fields(3).Value());
        tables.push_back(std::move(t));
    }
    return tables;
}

std::string DatabaseCatalog::SelectAll(const CatalogTable& table) {
    const std::string schema = table.schema.empty() ? "" : quoteIdentifier(table.schema) + ".";
    return "SELECT * FROM " + schema + quoteIdentifier(table.name);
}

std::string DatabaseCatalog::ValueCounts(const std::string& statement, const std::string& field) {
    const std::string f = quoteIdentifier(field);
    return "SELECT " + f + ", count(*) FROM " + subquery(statement) + " GROUP BY " + f +
           " ORDER BY " + f;
}

std::string DatabaseCatalog::OrderedBy(const std::string& statement, const std::string& field) {
    // Rows are numbered before the sort, and the number breaks ties between equal values; it stays
    // in the result as its last column.
    return "SELECT * FROM (SELECT exceldatos_q.*, row_number() OVER () AS " +
           std::string(kPosition) + " FROM " + subquery(statement) + ") AS exceldatos_s ORDER BY " +
           quoteIdentifier(field) + ", " + kPosition;
}

}  // namespace data
