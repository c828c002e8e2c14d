#include <signal.h>
#include <stdlib.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Form1.h"
#include "app/program.h"
#include "automation/registry.h"
#include "calc_fixture.h"
#include "exceldatos/ExcelDatos.h"
#include "forms/application.h"
#include "forms/message.h"
#include "providers/providers.h"
#include "working_folder.h"

namespace {

using automation::Variant;
using test_support::CalcProcess;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// Whether a running process mentions text on its command line.
bool processMentions(const std::string& text) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), {}};
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

app::TForm1* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<app::TForm1*>(w)) return form;
    return nullptr;
}

// The window with EXCELDATOS_SPREADSHEET=calc; a Calc it starts keeps its profile under a
// TMPDIR of the test's own.
class CalcWindowTest : public app_test::WorkingFolder {
  protected:
    void SetUp() override {
        WorkingFolder::SetUp();
        if (!providers::built(providers::kCalc)) GTEST_SKIP() << "this build has no Calc provider";
        writeClientes(path("Clientes.dbf"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("tmp"));
        tmp = path("tmp").toStdString();
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("EXCELDATOS_SPREADSHEET", "calc", 1);
    }
    void TearDown() override {
        unsetenv("EXCELDATOS_SPREADSHEET");
        unsetenv("EXCELDATOS_CALC_CONNECTION");
        unsetenv("TMPDIR");
        WorkingFolder::TearDown();
    }
    // Runs the program; `act` runs on the shown window, which is then closed.
    int run(const std::function<void(app::TForm1&)>& act) {
        QTimer::singleShot(0, [act] {
            app::TForm1* form = mainWindow();
            ASSERT_TRUE(form);
            act(*form);
            form->close();
        });
        forms::MessageRecorder messages;
        const int status = app::Run(static_cast<forms::TApplication&>(*QApplication::instance()));
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        return status;
    }

    std::string tmp;
};

TEST_F(CalcWindowTest, ClosingTheWindowEndsTheCalcTheComponentStarted) {
    Variant started;
    const int status = run([&](app::TForm1& form) {
        QTest::mouseClick(form.Button2, Qt::LeftButton);  // "Exportar", mode xoNewExcel
        started = form.edDatos->ExcelApp();
        EXPECT_EQ(form.edDatos->WorkSheet().get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
        EXPECT_TRUE(processMentions(tmp));
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(processMentions(tmp));
    EXPECT_THROW(started.get("Workbooks"), automation::AutomationError);
}

// The user's workbook in the attached Calc takes the export and stays open with it.
TEST_F(CalcWindowTest, ClosingTheWindowLeavesAnAttachedCalcRunning) {
    REQUIRE_CALC();
    const std::string connection = CalcProcess::shared().connection();
    setenv("EXCELDATOS_CALC_CONNECTION", connection.c_str(), 1);
    providers::serve(providers::kCalc, connection);
    Variant calcApp = automation::getActiveObject("Excel.Application");
    Variant book = calcApp.get("Workbooks").call("Add");
    const int status = run([](app::TForm1& form) {
        form.edDatos->SetFormaAper(exceldatos::TExceldatos::xoActiveSheet);
        QTest::mouseClick(form.Button2, Qt::LeftButton);  // "Exportar" into the sheet in front
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(calcApp.get("Workbooks").get("Count").toInt(), 1);
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 12, 3).get("Value"), Variant("<Cambiado>"));
    book.call("Close", false);
    calcApp.call("Quit");
}

}  // namespace
