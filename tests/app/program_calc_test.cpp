/*
 * Drives the main window with its export going to Calc and checks what closing the window leaves
 * behind. A Calc the component started must be gone with the window, while one it attached to
 * keeps running with the user's workbook. The export happens inside run(), and the outcome is read
 * after it returns, through Variants and a process search.
 */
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
#include "calc_window_fixture.h"
#include "exceldatos/ExcelDatos.h"
#include "forms/application.h"
#include "forms/message.h"
#include "providers/providers.h"
#include "working_folder.h"

namespace {

using automation::Variant;
using test_support::CalcProcess;
using namespace calc_window_test;

// The initializer runs before main, so the environment is registered before any test starts.
// GoogleTest owns and deletes it.
const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

TEST_F(CalcWindowTest, ClosingTheWindowEndsTheCalcTheComponentStarted) {
    Variant started;
    const int status = run([&](app::TForm1& form) {
        QTest::mouseClick(form.Button2, Qt::LeftButton);  // "Exportar", mode xoNewExcel
        // Kept beyond run() to show that a reference still held outside does not keep Calc usable.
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
    // Still one workbook: the export wrote into the open one and added none.
    EXPECT_EQ(calcApp.get("Workbooks").get("Count").toInt(), 1);
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
    EXPECT_EQ(book.get("ActiveSheet").get("Cells", 12, 3).get("Value"), Variant("<Cambiado>"));
    book.call("Close", false);
    calcApp.call("Quit");
}

}  // namespace
