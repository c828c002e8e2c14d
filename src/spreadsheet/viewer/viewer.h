#pragma once

#include <QPointer>
#include <vector>

#include "spreadsheet/view.h"

class QMainWindow;

namespace spreadsheet {

class BookWindow;

// The windows of a visible application, one per open workbook.
class Viewer : public View {
  public:
    explicit Viewer(Application& app) : app_(app) {}
    ~Viewer() override;
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Matches the windows to the open workbooks and shows or hides them with the application.
    void sync() override;
    void raise(Workbook& book) override;
    QMainWindow* windowOf(const Workbook& book) const override;

  private:
    BookWindow* find(const Workbook& book) const;
    static void dispose(BookWindow* window);

    Application& app_;
    std::vector<QPointer<BookWindow>> windows_;
};

}  // namespace spreadsheet
