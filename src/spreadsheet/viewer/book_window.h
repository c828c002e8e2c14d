#pragma once

#include <QMainWindow>
#include <QTimer>

#include "spreadsheet/workbook.h"

class QLineEdit;
class QTabBar;
class QTableView;

namespace spreadsheet {

class Application;
class SheetModel;

// The window of one workbook: the active cell's address, the grid of the active sheet, the
// sheet tabs and a status line. Changes to the workbook are shown on a short timer, so that a
// writer never pays for a repaint per cell.
class BookWindow : public QMainWindow, public WorkbookObserver {
    Q_OBJECT
  public:
    BookWindow(Application& app, Workbook& book);
    ~BookWindow() override;

    Workbook* book() const { return book_; }
    // Cuts the window loose from its workbook and application, which may be going away.
    void detach();

    void workbookChanged() override;
    // Shows the workbook as it is now.
    void refresh();

    QTableView* grid() const { return grid_; }
    QTabBar* tabs() const { return tabs_; }
    QLineEdit* nameBox() const { return nameBox_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void buildMenu();
    void syncTabs();
    void syncCurrentCell();
    void tabChosen(int index);
    void cellChosen(const QModelIndex& index);
    void saveAs();

    Application* app_;
    Workbook* book_;
    SheetModel* model_;
    QTableView* grid_;
    QTabBar* tabs_;
    QLineEdit* nameBox_;
    QTimer refreshTimer_;
    bool updating_ = false;
};

}  // namespace spreadsheet
