#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "automation/error.h"
#include "automation/variant.h"

// The members and rules every provider of "Excel.Application" answers, written once and run on
// each provider (conformance_test.cpp). A provider's test program instantiates the suite with
// the way it serves and reaches its application.
namespace conformance {

using automation::Variant;

struct Provider {
    std::string name;  // for the tests' names
    // Serves "Excel.Application" and reaches an instance; skips the test when the provider
    // cannot run here.
    std::function<Variant()> start;
};

// A workbook of its own on the provider's application, closed without saving at the end.
class Conformance : public ::testing::TestWithParam<Provider> {
  protected:
    void SetUp() override {
        app = GetParam().start();
        if (IsSkipped()) return;
        book = app.get("Workbooks").call("Add");
        sheet = book.get("ActiveSheet");
    }
    void TearDown() override {
        try {
            if (book.isObject()) book.call("Close", false);
            if (app.isObject()) app.call("Quit");
        } catch (const std::exception&) {
        }
    }

    Variant app, book, sheet;
};

inline void PrintTo(const Provider& provider, std::ostream* out) {
    *out << provider.name;
}

inline std::string providerName(const ::testing::TestParamInfo<Provider>& info) {
    return info.param.name;
}

}  // namespace conformance
