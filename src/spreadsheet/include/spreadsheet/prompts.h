#pragma once

#include <QString>
#include <functional>
#include <string>

namespace spreadsheet {

enum class SaveAnswer { Save, DontSave, Cancel };

// Asked before an unsaved workbook is closed: "¿Desea guardar los cambios en 'Libro1'?".
// The default answers DontSave; the viewer's is a message box while a QApplication exists.
// Passing an empty function restores the default.
using SavePrompt = std::function<SaveAnswer(const std::string& bookName)>;
void setSavePrompt(SavePrompt prompt);
SaveAnswer askToSave(const std::string& bookName);

// Asked for the file name of a workbook that is to be saved and has none yet; an empty answer
// cancels. The default answers ""; the viewer's is a save dialog while a QApplication exists.
using SaveFileNamePrompt = std::function<std::string(const std::string& bookName)>;
void setSaveFileNamePrompt(SaveFileNamePrompt prompt);
std::string askSaveFileName(const std::string& bookName);
// The prompts asked when none is set: the viewer library installs its dialogs at start.
void setDefaultPrompts(SavePrompt save, SaveFileNamePrompt fileName);
// The file types of the default save dialog, one per format a workbook is saved in:
// "Libro (*.xlsx);;Libro 97-2003 (*.xls);;...".
QString saveFilter();

// Told each warning of a save: what the file holds differently from the workbook, as a
// sentence. The default drops them. Passing an empty function restores the default.
using SaveWarningHandler = std::function<void(const std::string& warning)>;
void setSaveWarningHandler(SaveWarningHandler handler);
void reportSaveWarning(const std::string& warning);

}  // namespace spreadsheet
