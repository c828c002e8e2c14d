#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace exceldatos {

class TfrmParam;
class TPB1;
struct TParamValues;

// What the export component needs of its host's user interface: a message box, the progress
// window, the parameters dialog and one pass of pending messages. The GUI implementation shows
// the component's own windows; the console implementation writes messages and progress to
// standard error, for hosts that run without a display.
class ExportUi {
  public:
    virtual ~ExportUi() = default;

    // Shows a fixed message. reason is the text of the error behind it, empty when there is
    // none; a message box shows only text, a console adds the reason.
    virtual void ShowMessage(const std::string& text, const std::string& reason) = 0;

    virtual void ShowProgressWindow() = 0;
    virtual void HideProgressWindow() = 0;
    virtual void RepaintProgressWindow() = 0;
    virtual void SetProgressMin(int value) = 0;
    virtual void SetProgressMax(int value) = 0;
    virtual void SetProgressPosition(int value) = 0;

    // Lets the application handle the user-interface messages that are waiting. Cheap when
    // nothing is waiting, and nothing at all without an application object.
    virtual void ProcessMessages();

    // The component's windows; null where the interface has none (the console).
    virtual TfrmParam* ParamForm() { return nullptr; }
    virtual TPB1* ProgressForm() { return nullptr; }
    // Lets the user edit the values in the dialog "Parámetros"; true when confirmed, values then
    // holding what was entered. Without windows nothing is shown and the answer is false.
    virtual bool EditParams(TParamValues& values);
};

// The interface a component gets when its host chooses none: the one of the installed window
// factory when it gives one (the component's windows, while a QApplication exists), else the
// console one.
std::unique_ptr<ExportUi> MakeDefaultExportUi();

// Makes the interface with the component's windows, or null when they cannot be shown. The
// window library (exceldatos_windows) installs it at start; a program that does not link it (the
// command line) has none.
using WindowUiFactory = std::function<std::unique_ptr<ExportUi>()>;
void SetWindowUiFactory(WindowUiFactory factory);

}  // namespace exceldatos
