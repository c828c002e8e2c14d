#include "spreadsheet/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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
    QString name = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Guardar como"), QString::fromStdString(bookName),
        QStringLiteral(
            "Libro (*.xlsx);;Libro 97-2003 (*.xls);;Hoja de cálculo OpenDocument (*.ods)"));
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
