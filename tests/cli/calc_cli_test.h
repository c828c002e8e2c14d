#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "dbf_builder.h"
#include "tool_run.h"

// A folder with a two-record "clientes.dbf", and runs of the tool in it.
class CalcCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        DbfBuilder()
            .field("NIF", 'C', 9)
            .field("EDAD", 'N', 3)
            .record({"12345678Z", "42"})
            .record({"87654321X", "7"})
            .write(path("clientes.dbf").toStdString());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // A run with these variables added to the tool's environment.
    ToolRun run(const QStringList& args, const Environment& environment = {}) const {
        return runTool(args, dir_.path(), [environment] {
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        });
    }

    QTemporaryDir dir_;
};
