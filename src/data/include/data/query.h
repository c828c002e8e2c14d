#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/dataset.h"

namespace data {

class QueryConnection;

// A read-only, unidirectional dataset over the result of an SQL query. DatabaseName is an SQLite
// file path, "sqlite:PATH", or a PostgreSQL connection URI ("postgresql://user@host:port/db",
// also "postgres://"); the password comes from PGPASSWORD or ~/.pgpass, or from the URI. SQL is
// the query text; when it is empty, TableName ("name" or "schema.name") is read whole.
//
// First goes back to the first record; moving backwards or reading a record by number raises a
// DatabaseError. On PostgreSQL the query runs once, into a cursor the server keeps (WITH HOLD),
// from which the rows are counted and then fetched in batches; on SQLite the rows are counted,
// then read as they are visited, in the same snapshot. Either way a result of any size is read
// in constant memory, and RecordCount agrees with the rows.
class TQuery : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
  public:
    explicit TQuery(QObject* owner = nullptr);
    ~TQuery() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    QString SQL() const { return sql_; }
    void SetSQL(const QString& text);
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    // The seconds one statement may run in the database before it is stopped; 0, the default,
    // for no limit. On PostgreSQL the server's statement_timeout; on SQLite the time spent
    // counting the records or stepping to any one record.
    int Timeout() const { return timeout_; }
    void SetTimeout(int seconds);

    // The snapshot the query reads in, named by another query's HoldSnapshot (PostgreSQL);
    // empty, the default, for a read-only transaction of its own.
    QString Snapshot() const { return snapshot_; }
    void SetSnapshot(const QString& name);
    // Starts, on a connection of its own that the query keeps until it is opened, closed or
    // changed, a read-only transaction, and returns the name of its snapshot for other queries
    // on the same database to read in (SetSnapshot): all of them then read the same data. On
    // SQLite the name is empty: the open read transaction keeps others from committing meanwhile
    // (in a database not in WAL mode). The query itself is not opened. Throws DatabaseError.
    QString HoldSnapshot();

    // The statement the query runs: SQL, else SELECT * of the table TableName names, quoted.
    std::string Statement() const;

    // The source as shown in messages: a password in the URI masked.
    std::string SourceName() const;
    // True when a password is written in the URI (it shows in the process list).
    bool PasswordInName() const;
    // The files of an SQLite source (the database, its -wal and -journal); empty for a server.
    std::vector<std::string> SourceFiles() const;
    // Values that did not fit their column's type (exported as text): the first ones, and the
    // count of all of them.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int64_t WarningCount() const { return warningCount_; }

    int64_t RecordCount() const override;
    bool CanModify() const override { return false; }
    bool IsUniDirectional() const override { return true; }

    // What a database name names by its scheme, without regard to case: "postgresql://" and
    // "postgres://" a PostgreSQL server, "sqlite:PATH" an SQLite file; None for any other name
    // (to DatabaseName a plain path, an SQLite file). The one place the schemes are written.
    enum class Scheme { None, Postgres, Sqlite };
    static Scheme SchemeOf(const QString& name);
    // Whether a file starts with the SQLite header ("SQLite format 3\0").
    static bool IsSqliteFile(const std::string& path);
    // The same; error is the system's error number when the file could not be read, else 0.
    static bool IsSqliteFile(const std::string& path, int& error);

  protected:
    std::vector<TFieldDef> readStructure() override;
    void openCursor() override;
    void closeCursor() override;
    bool seek(int64_t recNo) override;
    automation::Variant fieldValue(int index) const override;
    bool valueFits(int index) const override;
    automation::Variant valueAt(int64_t recNo, int index) override;
    void writeRecord(const std::vector<automation::Variant>& values, bool append) override;
    void deleteRecord() override;
    void checkWritable() override;
    void rewind() override;
    std::string displayName() const override;

  private:
    void requireClosed(const char* property) const;
    std::unique_ptr<QueryConnection> connect() const;
    bool fetch();
    void warn(int64_t recNo, int field, const std::string& problem);

    QString databaseName_;
    QString sql_;
    QString tableName_;
    int timeout_ = 0;
    QString snapshot_;
    // The connection prepared by readStructure and read by the cursor.
    std::unique_ptr<QueryConnection> connection_;
    std::vector<automation::Variant> row_;
    std::vector<bool> misfits_;    // per field of row_: the value did not fit its type
    std::vector<bool> cutFields_;  // per field: a value lost digits past the millisecond
    int64_t position_ = 0;         // the number of the row in row_; 0 before the first
    int64_t count_ = 0;
    std::vector<std::string> warnings_;
    int64_t warningCount_ = 0;
};

// Asks every query running in this process, in any thread, to stop: the statement then fails.
// Safe to call from any thread while other threads use the queries.
void cancelRunningQueries();

}  // namespace data
