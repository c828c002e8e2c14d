#pragma once

#include <QMainWindow>
#include <QSet>
#include <QTimer>
#include <vector>

#include "spreadsheet/workbook.h"

class QHeaderView;
class QLineEdit;
class QTabBar;
class QTableView;

namespace spreadsheet {

class Application;
class GridView;
class SheetModel;

// The window of one workbook: the active cell's address and whole value, the grid of the active
// sheet (sized, frozen and filtered as the sheet says), the sheet tabs and a status line. Changes
// to the workbook are shown on a short timer, so that a writer never pays for a repaint per cell.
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

    GridView* grid() const { return grid_; }
    QTabBar* tabs() const { return tabs_; }
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* contentLine() const { return contentLine_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void syncTabs();
    void syncCurrentCell();
    void tabChosen(int index);
    void cellChosen(const QModelIndex& index);
    void showContent(const QModelIndex& index);
    void saveAs();
    void watchViews();
    void applyLayout(bool newSheet);
    void applyColumns(double digit);
    void applyRows(const writers::SheetLayout& layout);
    void applyHidden(const writers::SheetLayout& layout);
    void columnResized(int column, int width);
    void fitColumn(int column);
    bool openFilter(QTableView* view, const QPoint& pos);
    void filterChosen(int column, const QSet<QString>& hidden);

    Application* app_;
    Workbook* book_;
    SheetModel* model_;
    GridView* grid_;
    QTabBar* tabs_;
    QLineEdit* nameBox_;
    QLineEdit* contentLine_;
    std::vector<int> rowPixels_;  // the heights given to the grid's rows, 0 for the default
    int hiddenTop_ = 0;           // rows hidden above the frozen panes
    int hiddenLeft_ = 0;          // columns hidden left of them
    bool filtering_ = false;      // some rows are hidden by the filter
    QTimer refreshTimer_;
    bool updating_ = false;
};

}  // namespace spreadsheet
