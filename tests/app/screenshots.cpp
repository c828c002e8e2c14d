// Not a test: draws the main window, the parameters dialog, the field chooser and the
// spreadsheet viewer after an export, for tools/screenshots.sh.
// Usage: app_screenshots OUTPUT-FOLDER (run in a folder that holds Clientes.dbf).
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "app/Form1.h"
#include "forms/application.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

namespace {

bool save(QWidget& w, const QString& file) {
    const bool ok = w.grab().save(file);
    std::printf("%s %s\n", ok ? "Saved" : "Could not save", qPrintable(file));
    return ok;
}

// Clicks button; once its modal dialog is shown, saves its picture and closes it.
void grabDialogOf(QPushButton* button, const QString& file) {
    QTimer::singleShot(400, [file] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            save(*dialog, file);
            dialog->close();
        }
    });
    button->click();
}

QWidget* viewerWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: app_screenshots OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(argv[1]);
    spreadsheet::registerApplication();
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
    app::TForm1 form;
    form.show();
    settle();
    save(form, out.filePath("main-window.png"));
    grabDialogOf(form.Button1, out.filePath("params-dialog.png"));
    grabDialogOf(form.Button3, out.filePath("field-chooser.png"));
    form.Button2->click();
    settle();
    QWidget* viewer = viewerWindow();
    if (!viewer) {
        std::fprintf(stderr, "the spreadsheet viewer was not shown\n");
        return 1;
    }
    viewer->resize(760, 480);
    settle();
    save(*viewer, out.filePath("viewer-after-export.png"));
    return 0;
}
