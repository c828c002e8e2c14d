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
    QTemporaryDir dir;
};
