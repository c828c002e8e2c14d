#pragma once

#include <functional>
#include <memory>

class QMainWindow;

namespace spreadsheet {

class Application;
class Workbook;

// The windows of a visible application, one per open workbook. The viewer library
// (spreadsheet_viewer) provides them and installs its factory at start; without it an
// application shows no window, Visible or not.
class View {
  public:
    virtual ~View() = default;

    // Matches the windows to the open workbooks and shows or hides them with the application.
    virtual void sync() = 0;
    virtual void raise(Workbook& book) = 0;
    virtual QMainWindow* windowOf(const Workbook& book) const = 0;
};

// Makes the windows of an application that has become visible, or null when none can be shown.
using ViewFactory = std::function<std::unique_ptr<View>(Application& app)>;
void setViewFactory(ViewFactory factory);
std::unique_ptr<View> makeView(Application& app);

}  // namespace spreadsheet
