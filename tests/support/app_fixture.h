#pragma once

#include <gtest/gtest.h>

#include "automation/registry.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

namespace testing_support {

// A new "Excel.Application" reached as its callers reach it, with its model at hand.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        spreadsheet::registerApplication();
        app = automation::createObject("Excel.Application");
    }
    void TearDown() override {
        spreadsheet::setSavePrompt({});
        spreadsheet::setSaveFileNamePrompt({});
        if (model().running()) {
            app.put("DisplayAlerts", false);
            app.call("Quit");
        }
    }
    spreadsheet::Application& model() const {
        return dynamic_cast<spreadsheet::Application&>(*app.toObject());
    }
    // A new workbook, active; returns its active sheet.
    automation::Variant addBook() {
        app.get("Workbooks").call("Add");
        return app.get("ActiveSheet");
    }
    // Catches the automation error of a call and returns its code.
    template <class F>
    static automation::ErrorCode errorOf(F f) {
        try {
            f();
        } catch (const automation::AutomationError& e) {
            return e.code();
        }
        ADD_FAILURE() << "no automation error";
        return automation::ErrorCode::Failed;
    }

    automation::Variant app;
};

}  // namespace testing_support
