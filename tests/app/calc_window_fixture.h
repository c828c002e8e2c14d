/*
 * Runs the real program against Calc from inside a test, with the spreadsheet picked through
 * environment variables. SetUp writes the client table and points TMPDIR at a fresh folder before
 * the program starts, run drives the window from a timer, and TearDown clears the variables.
 */
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>
#include <string>

#include "app/Form1.h"
#include "app/program.h"
#include "calc_provider.h"
#include "forms/application.h"
#include "forms/message.h"
#include "process_list.h"
#include "providers/providers.h"
#include "working_folder.h"

namespace calc_window_test {

using test_support::commandLineMentioning;
using test_support::processMentions;

inline app::TForm1* mainWindow() {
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
        SKIP_WITHOUT_CALC_PROVIDER();
        writeClientes(path("Clientes.dbf"));
        ASSERT_TRUE(QDir(dir.path()).mkdir("tmp"));
        tmp = path("tmp").toStdString();
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("EXCELDATOS_SPREADSHEET", "calc", 1);
    }
    void TearDown() override {
        unsetenv("EXCELDATOS_SPREADSHEET");
        // Set by a derived fixture that wants a running Calc; cleared here so that the next test
        // does not inherit the connection.
        unsetenv("EXCELDATOS_CALC_CONNECTION");
        unsetenv("TMPDIR");
        WorkingFolder::TearDown();
    }
    // Runs the program; `act` runs on the shown window, which is then closed.
    int run(const std::function<void(app::TForm1&)>& act) {
        // Queued before app::Run, whose event loop fires it. A failed ASSERT inside act returns
        // from act alone, so the close still follows and the loop can end.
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

}  // namespace calc_window_test
