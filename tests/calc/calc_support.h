#pragma once

#include <gtest/gtest.h>

#include <string>

#include "automation/registry.h"
#include "automation/variant.h"
#include "calc/calc.h"
#include "calc_fixture.h"

namespace calc_test {

using automation::Variant;

// Attached to the shared Calc, with a workbook of its own that is closed at the end.
class WithCalc : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_CALC();
        calc::registerApplication(test_support::CalcProcess::shared().connection());
        app = Variant(automation::getActiveObject("Excel.Application"));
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

}  // namespace calc_test
