/*
 * Holds the questions and warnings that saving may raise, as replaceable callbacks. Each question
 * has two slots, one set directly and one default, and the direct one goes first. Without any
 * callback the answers are neutral, so saving can run with no user interface.
 */
#include "spreadsheet/prompts.h"

#include <QStringList>

#include "writers/save.h"

namespace spreadsheet {
namespace {

// An extension without a name of its own is shown in capitals, so "tsv" would read "TSV".
QString fileTypeName(const std::string& extension) {
    if (extension == "xlsx") return QStringLiteral("Libro");
    if (extension == "xls") return QStringLiteral("Libro 97-2003");
    if (extension == "ods") return QStringLiteral("Hoja de cálculo OpenDocument");
    if (extension == "csv") return QStringLiteral("CSV (delimitado por comas)");
    return QString::fromStdString(extension).toUpper();
}

// A static inside a function is built on first use, so a prompt can be set during the start of the
// program whatever the order of initialization between source files. The other slots work the same
// way.
SavePrompt& savePrompt() {
    static SavePrompt prompt;
    return prompt;
}

SaveFileNamePrompt& fileNamePrompt() {
    static SaveFileNamePrompt prompt;
    return prompt;
}

SavePrompt& defaultSavePrompt() {
    static SavePrompt prompt;
    return prompt;
}

SaveFileNamePrompt& defaultFileNamePrompt() {
    static SaveFileNamePrompt prompt;
    return prompt;
}

SaveWarningHandler& warningHandler() {
    static SaveWarningHandler handler;
    return handler;
}

}  // namespace

// Builds a filter in Qt's file dialog form, with ";;" between types, such as "Libro
// (*.xlsx);;Libro 97-2003 (*.xls)". The order is that of writers::formats().
QString saveFilter() {
    QStringList types;
    for (const std::string& extension : writers::formats())
        types << fileTypeName(extension) + " (*." + QString::fromStdString(extension) + ")";
    return types.join(QStringLiteral(";;"));
}

// Setting an empty prompt brings the default one back into play.
void setSavePrompt(SavePrompt prompt) {
    savePrompt() = std::move(prompt);
}

void setDefaultPrompts(SavePrompt save, SaveFileNamePrompt fileName) {
    defaultSavePrompt() = std::move(save);
    defaultFileNamePrompt() = std::move(fileName);
}

SaveAnswer askToSave(const std::string& bookName) {
    if (savePrompt()) return savePrompt()(bookName);
    return defaultSavePrompt() ? defaultSavePrompt()(bookName) : SaveAnswer::DontSave;
}

void setSaveFileNamePrompt(SaveFileNamePrompt prompt) {
    fileNamePrompt() = std::move(prompt);
}

std::string askSaveFileName(const std::string& bookName) {
    if (fileNamePrompt()) return fileNamePrompt()(bookName);
    // An empty name is the answer when nobody can be asked.
    return defaultFileNamePrompt() ? defaultFileNamePrompt()(bookName) : std::string();
}

void setSaveWarningHandler(SaveWarningHandler handler) {
    warningHandler() = std::move(handler);
}

void reportSaveWarning(const std::string& warning) {
    // Without a handler the warning is dropped.
    if (warningHandler()) warningHandler()(warning);
}

}  // namespace spreadsheet
