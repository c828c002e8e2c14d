#pragma once

#include <QString>
#include <functional>
#include <string>

namespace spreadsheet {

enum class SaveAnswer { Save, DontSave, Cancel };

// Asked before an unsaved workbook is closed: "¿Desea guardar los cambios en 'Libro1'?".
// The default shows a message box when a QApplication exists, else answers DontSave. Passing an
// empty function restores the default.
using SavePrompt = std::function<SaveAnswer(const std::string& bookName)>;
void setSavePrompt(SavePrompt prompt);
SaveAnswer askToSave(const std::string& bookName);

// Asked for the file name of a workbook that is to be saved and has none yet; an empty answer
// cancels. The default shows a save dialog when a QApplication exists, else answers "".
using SaveFileNamePrompt = std::function<std::string(const std::string& bookName)>;
void setSaveFileNamePrompt(SaveFileNamePrompt prompt);
std::string askSaveFileName(const std::string& bookName);
// The file types of the default save dialog, one per format a workbook is saved in:
// "Libro (*.xlsx);;Libro 97-2003 (*.xls);;...".
QString saveFilter();

// Told each warning of a save: what the file holds differently from the workbook, as a
// sentence. The default drops them. Passing an empty function restores the default.
using SaveWarningHandler = std::function<void(const std::string& warning)>;
void setSaveWarningHandler(SaveWarningHandler handler);
void reportSaveWarning(const std::string& warning);

}  // namespace spreadsheet
