#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace exceldatos {

class TfrmParam;
class TPB1;

// What the export component needs of its host's user interface: a message box, the progress
// window and one pass of pending messages. The GUI implementation shows the component's own
// windows; the console implementation writes messages and progress to standard error, for hosts
// that run without a display.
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
};

// The interface a component gets when its host chooses none: the GUI one when a QApplication
// exists, else the console one.
std::unique_ptr<ExportUi> MakeDefaultExportUi();

}  // namespace exceldatos
