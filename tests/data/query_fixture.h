#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <string>

#include "data/query.h"

namespace query_testing {

// A query on a source (a file name or a URI), with a statement or a table.
inline std::unique_ptr<data::TQuery> query(const std::string& source, const std::string& sql,
                                           const std::string& table = "") {
    auto q = std::make_unique<data::TQuery>();
    q->SetDatabaseName(QString::fromStdString(source));
    q->SetSQL(QString::fromStdString(sql));
    q->SetTableName(QString::fromStdString(table));
    return q;
}

// The message of the DatabaseError that opening raises; empty when it opens.
inline std::string openError(data::TQuery& q) {
    try {
        q.Open();
    } catch (const data::DatabaseError& e) {
        return e.what();
    }
    return {};
}

// Makes (or adds to) an SQLite database file with the statements given; returns its path.
inline std::string makeSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return path;
}

inline QByteArray digest(const std::string& file) {
    QFile f(QString::fromStdString(file));
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Empty when the text holds the part; else what is missing, for the test's message.
inline std::string contains(const std::string& text, const std::string& part) {
    return text.find(part) == std::string::npos ? "missing \"" + part + "\" in: " + text : "";
}

}  // namespace query_testing
