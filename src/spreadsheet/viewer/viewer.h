#pragma once

#include <QPointer>
#include <vector>

class QMainWindow;

namespace spreadsheet {

class Application;
class BookWindow;
class Workbook;

// The windows of a visible application, one per open workbook.
class Viewer {
  public:
    explicit Viewer(Application& app) : app_(app) {}
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Matches the windows to the open workbooks and shows or hides them with the application.
    void sync();
    void raise(Workbook& book);
    QMainWindow* windowOf(const Workbook& book) const;

  private:
    BookWindow* find(const Workbook& book) const;
    static void dispose(BookWindow* window);

    Application& app_;
    std::vector<QPointer<BookWindow>> windows_;
};

}  // namespace spreadsheet
