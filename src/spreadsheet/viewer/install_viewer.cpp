#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "spreadsheet/prompts.h"
#include "spreadsheet/view.h"
#include "viewer/viewer.h"

namespace spreadsheet {
namespace {

bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

SaveAnswer messageBoxPrompt(const std::string& bookName) {
    if (!haveWidgets()) return SaveAnswer::DontSave;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Excel"),
                    QString::fromUtf8("¿Desea guardar los cambios en '%1'?")
                        .arg(QString::fromStdString(bookName)));
    QPushButton* save = box.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
    QPushButton* dontSave =
        box.addButton(QStringLiteral("No guardar"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == dontSave) return SaveAnswer::DontSave;
    return SaveAnswer::Cancel;
}

std::string fileDialogPrompt(const std::string& bookName) {
    if (!haveWidgets()) return {};
    QString name = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Guardar como"),
                                                QString::fromStdString(bookName), saveFilter());
    return name.toStdString();
}

// The viewer's windows and dialogs, installed in the spreadsheet at start: an application that
// becomes visible while a QApplication exists shows its workbooks, and asks with dialogs.
void installViewer() {
    setViewFactory([](Application& app) -> std::unique_ptr<View> {
        if (!haveWidgets()) return nullptr;
        return std::make_unique<Viewer>(app);
    });
    setDefaultPrompts(messageBoxPrompt, fileDialogPrompt);
}

const bool installed = (installViewer(), true);

}  // namespace
}  // namespace spreadsheet

// Referenced by the link options of the library, so that every program that links it installs
// the viewer.
extern "C" void exceldatos_spreadsheet_viewer() {}
