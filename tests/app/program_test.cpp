#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Form1.h"
#include "app/program.h"
#include "automation/registry.h"
#include "calc_provider.h"
#include "exceldatos/ExcelDatos.h"
#include "forms/application.h"
#include "forms/message.h"
#include "forms_test/answer_modal.h"
#include "providers/providers.h"
#include "working_folder.h"

namespace {

class ProgramStartTest : public app_test::WorkingFolder {};

TEST_F(ProgramStartTest, MissingOrDamagedTableEndsTheStartWithItsPathAndReason) {
    const struct {
        const char* bytes;  // nullptr: no file
        const char* reason;
    } cases[] = {{nullptr, "No such file"}, {"not a dBase table", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "missing");
        QFile::remove(path("Clientes.dbf"));
        if (c.bytes) DbfBuilder::writeFile(path("Clientes.dbf").toStdString(), c.bytes);
        forms::MessageRecorder messages;
        auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
        EXPECT_NE(app::Run(application), 0);
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string text = messages.texts[0];
        EXPECT_NE(text.find(QDir(dir.path()).filePath("Clientes.dbf").toStdString()),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
    }
}

// The window serves the spreadsheet EXCELDATOS_SPREADSHEET names; one it cannot serve ends the
// start with the reason, before the window is created, like a missing table.
TEST_F(ProgramStartTest, ASpreadsheetThatCannotBeServedEndsTheStartWithTheReason) {
    writeClientes(path("Clientes.dbf"));
    struct Case {
        const char* value;
        const char* message;
    };
    std::vector<Case> cases = {
        {"excel",
         "EXCELDATOS_SPREADSHEET=excel: unknown spreadsheet 'excel' (known: in-process, calc)"}};
    // Without LibreOffice: the plugin folder holds no plugin.
    setenv("EXCELDATOS_PLUGIN_DIR", path("no-plugins").toUtf8().constData(), 1);
    const std::string calcRefused =
        "EXCELDATOS_SPREADSHEET=calc: " + test_support::calcRefusalWithoutPlugin();
    cases.push_back({"calc", calcRefused.c_str()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("EXCELDATOS_SPREADSHEET", c.value, 1);
        forms::MessageRecorder messages;
        auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
        EXPECT_NE(app::Run(application), 0);
        unsetenv("EXCELDATOS_SPREADSHEET");
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind(c.message, 0), 0u) << messages.texts[0];
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "Form1");
    }
    unsetenv("EXCELDATOS_PLUGIN_DIR");
}

TEST_F(ProgramStartTest, RunsTheLoopUntilTheMainWindowCloses) {
    writeClientes(path("Clientes.dbf"));
    forms::MessageRecorder messages;
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form1") w->close();
    });
    auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
    EXPECT_EQ(app::Run(application), 0);
    EXPECT_TRUE(messages.texts.empty());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "Form1");
}

app::TForm1* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<app::TForm1*>(w)) return form;
    return nullptr;
}

// Answers the next "¿Desea guardar los cambios en ...?" box: a click on a button, Escape, or its
// close box.
void answerSaveQuestion(const QString& how) {
    forms_test::answerModal([how](QWidget& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        EXPECT_TRUE(box.text().startsWith(QString::fromUtf8("¿Desea guardar los cambios en")));
        if (how == "Escape") {
            QTest::keyClick(&box, Qt::Key_Escape);
        } else if (how == "close box") {
            box.close();
        } else {
            for (QAbstractButton* b : box.buttons())
                if (b->text() == how) QTest::mouseClick(b, Qt::LeftButton);
        }
    });
}

// Cancelling the spreadsheet's question used to leave the program running with the main window
// gone; once the spreadsheet window was closed too, it ran on with no window at all.
TEST_F(ProgramStartTest, CancellingTheSaveQuestionKeepsTheMainWindowOpen) {
    writeClientes(path("Clientes.dbf"));
    spreadsheet::setSavePrompt({});  // the real question
    bool stayed = true;
    QTimer::singleShot(0, [&] {
        app::TForm1* form = mainWindow();
        ASSERT_TRUE(form);
        QTest::mouseClick(form->Button2, Qt::LeftButton);  // "Exportar": Libro1 is unsaved
        automation::Variant excel = form->edDatos->ExcelApp();
        for (const char* cancel : {"Cancelar", "Escape", "close box"}) {
            SCOPED_TRACE(cancel);
            answerSaveQuestion(cancel);
            form->close();
            stayed = stayed && form->isVisible() && form->edDatos->Connected() &&
                     excel.get("Workbooks").get("Count").toInt() == 1;
        }
        answerSaveQuestion("No guardar");
        form->close();
        // A program that runs on with no window fails instead of hanging the run.
        QTimer::singleShot(5000, form, [] { QCoreApplication::exit(2); });
    });
    auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
    EXPECT_EQ(app::Run(application), 0);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(mainWindow());
}

// A spreadsheet of the process that the component only attached to cannot outlive the program:
// ending asks about its workbooks rather than losing them silently.
TEST_F(ProgramStartTest, EndingAsksAboutTheWorkbooksOfAnAttachedSpreadsheet) {
    writeClientes(path("Clientes.dbf"));
    automation::Variant attached = automation::createObject("Excel.Application");
    attached.put("Visible", true);
    QTimer::singleShot(0, [&] {
        app::TForm1* form = mainWindow();
        ASSERT_TRUE(form);
        form->edDatos->SetFormaAper(exceldatos::TExceldatos::xoNewWorkBook);
        QTest::mouseClick(form->Button2, Qt::LeftButton);  // "Exportar" into a new Libro1
        form->close();
    });
    auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
    EXPECT_EQ(app::Run(application), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"Libro1"});
    EXPECT_THROW(attached.get("Workbooks"), automation::AutomationError);
}

}  // namespace
