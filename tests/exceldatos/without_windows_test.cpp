// A program that links the component and the in-process spreadsheet but none of their window
// libraries, as the command line does. Even under a QApplication it shows no window: messages go
// to standard error, the component has no dialogs, and a visible spreadsheet opens no viewer nor
// asks before closing an unsaved workbook.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app_fixture.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "forms/message.h"
#include "forms/modal_result.h"

namespace {

class WithoutWindows : public testing_support::AppFixture {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "without_windows_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

TEST_F(WithoutWindows, MessagesGoToStandardError) {
    testing::internal::CaptureStderr();
    forms::ShowMessage("Primero");
    {
        forms::MessageRecorder recorder;
        forms::ShowMessage("Grabado");
        EXPECT_EQ(recorder.texts, std::vector<std::string>{"Grabado"});
    }
    forms::ShowMessage("Segundo");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Primero\nSegundo\n");
}

TEST_F(WithoutWindows, TheComponentShowsNoDialogAndReportsOnStandardError) {
    exceldatos::TExceldatos ed;
    EXPECT_NE(dynamic_cast<exceldatos::ConsoleExportUi*>(&ed.Ui()), nullptr);
    EXPECT_EQ(ed.ParamForm(), nullptr);
    EXPECT_EQ(ed.ProgressForm(), nullptr);
    EXPECT_EQ(ed.ShowParams(), forms::mrCancel);

    ed.Fields().Assign(std::vector<std::string>{"NIF"});
    ed.SelectFields();
    EXPECT_EQ(ed.Fields().Items(), std::vector<std::string>{"NIF"});

    testing::internal::CaptureStderr();
    ed.Export("");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No ha asignado una tabla"),
              std::string::npos);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(WithoutWindows, AVisibleSpreadsheetOpensNoViewerAndClosesWithoutAsking) {
    addBook().get("Cells", 1, 1).put("Value", "sin guardar");
    app.put("Visible", true);
    EXPECT_EQ(model().windowOf(model().workbook(0)), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_EQ(spreadsheet::askToSave("Libro1"), spreadsheet::SaveAnswer::DontSave);
    EXPECT_EQ(spreadsheet::askSaveFileName("Libro1"), "");
    EXPECT_TRUE(app.call("Quit").asBool());
}

}  // namespace
