#include "spreadsheet/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "writers/save.h"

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

QString fileTypeName(const std::string& extension) {
    if (extension == "xlsx") return QStringLiteral("Libro");
    if (extension == "xls") return QStringLiteral("Libro 97-2003");
    if (extension == "ods") return QStringLiteral("Hoja de cálculo OpenDocument");
    if (extension == "csv") return QStringLiteral("CSV (delimitado por comas)");
    return QString::fromStdString(extension).toUpper();
}

std::string fileDialogPrompt(const std::string& bookName) {
    if (!haveWidgets()) return {};
    QString name = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Guardar como"),
                                                QString::fromStdString(bookName), saveFilter());
    return name.toStdString();
}

SavePrompt& savePrompt() {
    static SavePrompt prompt;
    return prompt;
}

SaveFileNamePrompt& fileNamePrompt() {
    static SaveFileNamePrompt prompt;
    return prompt;
}

SaveWarningHandler& warningHandler() {
    static SaveWarningHandler handler;
    return handler;
}

}  // namespace

QString saveFilter() {
    QStringList types;
    for (const std::string& extension : writers::formats())
        types << fileTypeName(extension) + " (*." + QString::fromStdString(extension) + ")";
    return types.join(QStringLiteral(";;"));
}

void setSavePrompt(SavePrompt prompt) {
    savePrompt() = std::move(prompt);
}

SaveAnswer askToSave(const std::string& bookName) {
    return savePrompt() ? savePrompt()(bookName) : messageBoxPrompt(bookName);
}

void setSaveFileNamePrompt(SaveFileNamePrompt prompt) {
    fileNamePrompt() = std::move(prompt);
}

std::string askSaveFileName(const std::string& bookName) {
    return fileNamePrompt() ? fileNamePrompt()(bookName) : fileDialogPrompt(bookName);
}

void setSaveWarningHandler(SaveWarningHandler handler) {
    warningHandler() = std::move(handler);
}

void reportSaveWarning(const std::string& warning) {
    if (warningHandler()) warningHandler()(warning);
}

}  // namespace spreadsheet
