#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exceldatos/ExcelDatos.h"
#include "fake_excel.h"
#include "recording_ui.h"

namespace testing_support {

// A component with a recording user interface, in front of a recording spreadsheet application
// holding one workbook "Libro1" with the sheets "Hoja1" and "Hoja2".
class ComponentTest : public ::testing::Test {
  protected:
    explicit ComponentTest(std::vector<std::pair<std::string, std::vector<std::string>>> books =
                               {{"Libro1", {"Hoja1", "Hoja2"}}})
        : excel(std::move(books)) {
        excel.installFactory();
        excel.run();
        ed = std::make_unique<exceldatos::TExceldatos>();
        ed->SetUi(std::make_unique<RecordingUi>(ui));
    }

    RecordingUi& recordingUi() { return static_cast<RecordingUi&>(ed->Ui()); }

    // Connects in the given mode and forgets the calls made so far.
    void connect(exceldatos::TExcelOpen mode) {
        ed->SetFormaAper(mode);
        ed->SetConnected(true);
        ASSERT_TRUE(ed->Connected());
        excel.journal->clear();
        ui.clear();
    }

    FakeExcel excel;
    std::vector<std::string> ui;
    std::unique_ptr<exceldatos::TExceldatos> ed;
};

}  // namespace testing_support
