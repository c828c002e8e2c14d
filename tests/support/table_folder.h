#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "data/table.h"

// A test with its own temporary folder for table files, and a table opened from it by name.
class TableFolder : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const {
        return QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    void open(data::TTable& t, const std::string& name) {
        t.SetDatabaseName(dir.path());
        t.SetTableName(QString::fromStdString(name));
        t.Open();
    }
    // The message of opening the table, which must leave it closed; empty when it opens.
    std::string openError(const std::string& name) {
        data::TTable t;
        try {
            open(t, name);
        } catch (const data::DatabaseError& e) {
            EXPECT_FALSE(t.Active());
            return e.what();
        }
        return "";
    }
    QTemporaryDir dir;
};
