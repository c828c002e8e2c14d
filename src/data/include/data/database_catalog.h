#pragma once

#include <QString>
#include <string>
#include <vector>

namespace data {

// A table or view of a database, as DatabaseCatalog lists it.
struct CatalogTable {
    std::string schema;  // empty in SQLite
    std::string name;
    bool view = false;
    bool readable = true;  // whether the role may read it (always in SQLite)
};

// What a database (a TQuery's DatabaseName) holds, and statements over it. Every name is quoted
// as an identifier and every value given as a literal the database reads as such: nothing given
// from outside can change what a statement does.
class DatabaseCatalog {
  public:
    // snapshot: read in that snapshot (TQuery::SetSnapshot).
    explicit DatabaseCatalog(const QString& databaseName, int timeout = 0,
                             const QString& snapshot = {})
        : databaseName_(databaseName), timeout_(timeout), snapshot_(snapshot) {}

    // The tables, and the views with views, ordered by name (then schema). SQLite's own
    // sqlite_% tables are left out; in PostgreSQL, partitions (read through their parent) and
    // the system schemas, and only the schemas on the search_path are read, or the one named
    // by schema. Throws DatabaseError.
    std::vector<CatalogTable> Tables(bool views, const std::string& schema = "") const;

    // SELECT * of one table.
    static std::string SelectAll(const CatalogTable& table);

    // Over the result of statement (a query's text), split by field: the distinct values of the
    // field with the number of rows of each, ordered by the value; and the rows ordered by the
    // field, then by their position in the result, with that position as a last column named
    // kPosition. The two orders agree: rows of one value follow each other in the order of the
    // values' list.
    static std::string ValueCounts(const std::string& statement, const std::string& field);
    static std::string OrderedBy(const std::string& statement, const std::string& field);
    static constexpr const char* kPosition = "exceldatos_position";

  private:
    QString databaseName_;
    int timeout_;
    QString snapshot_;
};

}  // namespace data
