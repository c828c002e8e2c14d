#pragma once

#include <memory>

namespace forms {
class TApplication;
}

namespace app {

class TForm1;

// Serves "Excel.Application" from the spreadsheet EXCELDATOS_SPREADSHEET names: the in-process
// one, or LibreOffice Calc reached through EXCELDATOS_CALC_CONNECTION. When it cannot be served
// (an unknown name, a build without Calc), shows the reason in a message box and returns false.
bool ServeSpreadsheet();

// Creates the main window. When it cannot be created (its table is missing or damaged), shows
// the reason in a message box and returns null.
std::unique_ptr<TForm1> CreateMainWindow();

// The program: serves the spreadsheet application, creates the main window, runs the message
// loop until that window closes and destroys it with its components. Returns the exit status:
// non-zero when the spreadsheet cannot be served or the window could not be created.
int Run(forms::TApplication& application);

}  // namespace app
