/*
 * Shows one workbook in a window and carries the user's actions back into it. refresh is the way
 * from workbook to widgets: it brings the tabs, the model, the sizes, the hidden rows and columns
 * and the current cell into line, in that order. tabChosen, cellChosen and columnResized go the
 * other way, and since the widgets send the same signals for both directions, updating_ is held
 * during a refresh to make these three ignore its echoes. Sheets count rows and columns from 1 and
 * the model from 0, so crossings add or subtract one. After detach, book_ and app_ are null and
 * the handlers return early.
 */
#include "viewer/book_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "auto_fit.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"
#include "spreadsheet/rules.h"
#include "text_metrics.h"
#include "viewer/cell_delegate.h"
#include "viewer/filter_popup.h"
#include "viewer/grid_view.h"
#include "viewer/sheet_model.h"

namespace spreadsheet {
namespace {

// At 96 pixels and 72 points to the inch, rounded to the nearest pixel: 15 points give 20 pixels,
// 14.4 points give 19.2 and so 19.
int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96 / 72));
}

// Column widths are kept in characters, so turning them into pixels or back needs the digit width
// of the font of style 0.
double digitOf(const Workbook& book) {
    return TextMetrics::instance().digitWidth(measured(book.style(0).font));
}

}  // namespace

BookWindow::BookWindow(Application& app, Workbook& book)
    : app_(&app),
      book_(&book),
      model_(new SheetModel(this)),
      grid_(new GridView),
      tabs_(new QTabBar),
      nameBox_(new QLineEdit),
      contentLine_(new QLineEdit) {
    // Closing only hides the window; the object lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(760, 480);
    nameBox_->setReadOnly(true);
    nameBox_->setFixedWidth(90);
    nameBox_->setObjectName("nameBox");
    contentLine_->setReadOnly(true);
    contentLine_->setObjectName("contentLine");
    grid_->setObjectName("grid");
    tabs_->setObjectName("tabs");
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Font, selection mode and edit triggers must be set before setModel, which copies them to the
    // frozen panes; set later, they would reach the main view only.
    grid_->setFont(QFont("Arial", 10));
    grid_->setModel(model_);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    watchViews();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->addWidget(nameBox_);
    line->addWidget(contentLine_, 1);
    layout->addLayout(line);
    layout->addWidget(grid_, 1);
    layout->addWidget(tabs_);
    setCentralWidget(central);
    statusBar()->showMessage(QStringLiteral("Listo"));
    buildMenu();

    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(100);
    connect(&refreshTimer_, &QTimer::timeout, this, &BookWindow::refresh);
    connect(tabs_, &QTabBar::currentChanged, this, &BookWindow::tabChosen);
    // The selection model exists only once the grid has its model, so this connection has to come
    // after setModel.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cellChosen(current); });
    book.setObserver(this);
    refresh();
}

BookWindow::~BookWindow() {
    detach();
}

void BookWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    file->addAction(QStringLiteral("Guardar como..."), this, &BookWindow::saveAs);
    file->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);
}

// May run more than once: the destructor calls it again after an explicit call. The timer stops
// first so that no late refresh fires, and a workbook already closed is not touched. book_ is null
// before the model lets go of its sheet, so a slot reached from there returns at once.
void BookWindow::detach() {
    refreshTimer_.stop();
    if (book_ && !book_->closed()) book_->setObserver(nullptr);
    book_ = nullptr;
    app_ = nullptr;
    model_->setSheet(nullptr, 0);
}

// A running timer is left alone, not restarted, so a steady stream of changes cannot put the
// refresh off for ever. Changes at 0, 40 and 90 ms lead to one refresh, due at 100 ms.
void BookWindow::workbookChanged() {
    if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void BookWindow::refresh() {
    if (!book_) return;
    book_->viewUpdated();
    updating_ = true;
    setWindowTitle(QString::fromStdString(book_->name()));
    syncTabs();
    // A model without rows has not been given a sheet yet, so it is loaded in full even if the
    // sheet number happens to match.
    const bool newSheet = model_->sheet() != book_->activeSheet() || model_->rowCount() == 0;
    if (newSheet)
        model_->setSheet(book_, book_->activeSheet());
    else
        model_->refresh();
    // The model goes first because sizes and hidden rows are applied to the rows and columns it
    // reports, and the current cell needs one of its indexes.
    applyLayout(newSheet);
    syncCurrentCell();
    updating_ = false;
}

// Tab i stands for sheet i, so tabs are renamed in place, added at the end and removed from the
// end. The currentChanged signals this raises are ignored because refresh holds updating_.
void BookWindow::syncTabs() {
    for (int i = 0; i < book_->sheetCount(); ++i) {
        QString name = QString::fromStdString(book_->sheetName(i));
        if (i >= tabs_->count())
            tabs_->addTab(name);
        else if (tabs_->tabText(i) != name)
            tabs_->setTabText(i, name);
    }
    while (tabs_->count() > book_->sheetCount()) tabs_->removeTab(tabs_->count() - 1);
    tabs_->setCurrentIndex(book_->activeSheet());
}

void BookWindow::syncCurrentCell() {
    const Sheet& sheet = book_->sheet(book_->activeSheet());
    QModelIndex wanted = model_->index(sheet.activeRow() - 1, sheet.activeCol() - 1);
    if (grid_->currentIndex() != wanted) grid_->setCurrentIndex(wanted);
    // cellChosen returns early during a refresh, so the address and the content are filled in
    // here.
    nameBox_->setText(QString::fromStdString(cellAddress(sheet.activeRow(), sheet.activeCol())));
    showContent(wanted);
}

void BookWindow::showContent(const QModelIndex& index) {
    contentLine_->setText(index.data().toString());
    // With the cursor at the start, a long value shows its beginning instead of its end.
    contentLine_->setCursorPosition(0);
}

// Qt passes -1 when no tab is left. The sheet is made active before the application is told, and
// the refresh runs at once instead of waiting for the timer.
void BookWindow::tabChosen(int index) {
    if (updating_ || !book_ || index < 0) return;
    book_->setActiveSheet(index);
    app_->windowActivated(*book_);
    refresh();
}

void BookWindow::cellChosen(const QModelIndex& index) {
    if (updating_ || !book_ || !index.isValid()) return;
    book_->sheet(book_->activeSheet()).setActiveCell(index.row() + 1, index.column() + 1);
    nameBox_->setText(QString::fromStdString(cellAddress(index.row() + 1, index.column() + 1)));
    showContent(index);
}

// Column edges dragged in any pane set the sheet's column width; a double click fits it.
void BookWindow::watchViews() {
    for (QTableView* view : grid_->allViews()) {
        QHeaderView* header = view->horizontalHeader();
        // QTableView answers this double click itself by fitting the column to its contents; that
        // connection is cut so that fitColumn alone decides the width.
        disconnect(header, &QHeaderView::sectionHandleDoubleClicked, view, nullptr);
        // Qt sends this signal for resizes made by code as well as by dragging; columnResized
        // tells them apart by updating_.
        connect(header, &QHeaderView::sectionResized, this,
                [this](int column, int, int width) { columnResized(column, width); });
        connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &BookWindow::fitColumn);
        // Mouse presses arrive at the viewport, not at the view, so the filter for autofilter
        // buttons goes there.
        view->viewport()->installEventFilter(this);
    }
}

void BookWindow::applyLayout(bool newSheet) {
    const Sheet& sheet = book_->sheet(book_->activeSheet());
    const writers::SheetLayout layout = sheet.layout(book_->styles());
    const double digit = digitOf(*book_);
    // The grid's rows keep their heights through a change of sheet; only a new default size
    // gives all of them the same height again.
    if (grid_->setDefaultSizes(int(columnPixels(layout.defaultColumnWidth, digit)),
                               pointsToPixels(layout.defaultRowHeight)))
        rowPixels_.clear();
    applyColumns(digit);
    applyRows(layout);
    applyHidden(layout);
    // Comes after applyHidden, because the panes are sized by counting rows and columns that are
    // not hidden.
    grid_->setFrozen(int(layout.frozenRows), int(layout.frozenCols));
    // The stored scroll position is used only when a sheet comes into view, so later refreshes
    // leave the user's scrolling alone. With frozen panes, topRow and leftCol decide what
    // applyHidden hides instead. The bars count in rows and columns: topRow 5 becomes value 4.
    if (newSheet && !layout.frozenRows && !layout.frozenCols) {
        grid_->verticalScrollBar()->setValue(int(layout.topRow) - 1);
        grid_->horizontalScrollBar()->setValue(int(layout.leftCol) - 1);
    }
}

void BookWindow::applyColumns(double digit) {
    const Sheet& sheet = book_->sheet(book_->activeSheet());
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->resizeColumn(c, int(columnPixels(sheet.columnWidth(c + 1), digit)));
}

// Only rows whose height changed are resized: a sheet of a million rows has a million sections.
void BookWindow::applyRows(const writers::SheetLayout& layout) {
    std::vector<int> wanted(size_t(model_->rowCount()), 0);
    // Entries beyond the model's last row are skipped, since wanted has no slot for them.
    for (const writers::RowLayout& row : layout.rows)
        if (row.row <= wanted.size()) wanted[row.row - 1] = pointsToPixels(row.height);
    const int byDefault = pointsToPixels(layout.defaultRowHeight);
    // Rows not seen before, or all of them after applyLayout cleared the list, count as being at
    // the default height.
    rowPixels_.resize(wanted.size(), 0);
    for (size_t r = 0; r < wanted.size(); ++r) {
        if (wanted[r] == rowPixels_[r]) continue;
        // A row that loses its own height goes back to the default: remembered 40, wanted 0, so it
        // is resized to byDefault and remembered as 0.
        grid_->resizeRow(int(r), wanted[r] ? wanted[r] : byDefault);
    }
    rowPixels_ = std::move(wanted);
}

// Rows and columns above and left of frozen panes are out of reach, as in the classic model;
// rows the filter chose away are hidden in this view only.
void BookWindow::applyHidden(const writers::SheetLayout& layout) {
    const bool frozen = layout.frozenRows || layout.frozenCols;
    const int top = frozen ? int(layout.topRow) - 1 : 0;
    const int left = frozen ? int(layout.leftCol) - 1 : 0;
    const bool filtering = model_->filtering();
    // The loop runs to the larger of the old and new counts, so one pass both hides and shows.
    // Going from 5 hidden columns to 2 visits 0 to 4, hides 0 and 1 and shows 2, 3 and 4.
    if (left != hiddenLeft_)
        for (int c = 0; c < std::max(left, hiddenLeft_); ++c) grid_->setColumnHidden(c, c < left);
    hiddenLeft_ = left;
    // filtering_ remembers the last pass: when a filter has just been removed, one more pass is
    // needed to show its rows again. Without any filter, rows are walked only when the top
    // changes.
    if (top == hiddenTop_ && !filtering && !filtering_) return;
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r) {
        const bool hide = r < top || (filtering && model_->filteredOut(r));
        if (grid_->isRowHidden(r) != hide) grid_->setRowHidden(r, hide);
    }
    hiddenTop_ = top;
    filtering_ = filtering;
}

// Stores a dragged width in characters, no larger than kMaxColumnWidth. Resizing through the grid
// then gives the main view and the other panes the same width, with updating_ set because each of
// those resizes signals back here.
void BookWindow::columnResized(int column, int width) {
    if (updating_ || !book_) return;
    Sheet& sheet = book_->sheet(book_->activeSheet());
    const double characters = std::min(columnCharacters(width, digitOf(*book_)), kMaxColumnWidth);
    sheet.setColumnWidth(column + 1, characters);
    book_->markChanged();
    updating_ = true;
    grid_->resizeColumn(column, width);
    updating_ = false;
}

void BookWindow::fitColumn(int column) {
    if (!book_) return;
    Sheet& sheet = book_->sheet(book_->activeSheet());
    // The area is this one column over all rows; the refresh then puts the fitted width on the
    // screen.
    autoFitColumns(*book_, sheet,
                   writers::CellArea{1, uint32_t(column + 1), kMaxRows, uint32_t(column + 1)});
    book_->markChanged();
    refresh();
}

bool BookWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QMainWindow::eventFilter(watched, event);
    // The filter is installed on viewports, whose parent is the view they belong to.
    auto* view = qobject_cast<QTableView*>(watched->parent());
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Returning true swallows the press, so opening the list does not also select the header cell.
    if (view && mouse->button() == Qt::LeftButton && openFilter(view, mouse->position().toPoint()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool BookWindow::openFilter(QTableView* view, const QPoint& pos) {
    const QModelIndex index = view->indexAt(pos);
    // Cells without a button give 0, and so does the invalid index of a click beyond the cells.
    if (!index.data(SheetModel::FilterButtonRole).toInt()) return false;
    const QRect cell = view->visualRect(index);
    // Uses the same rectangle as the painting, so the clickable area is the button as drawn.
    if (!CellDelegate::buttonRect(cell).contains(pos)) return false;
    auto* popup = new FilterPopup(this, index.column(),
                                  model_->columnValues(index.column(), FilterPopup::kMaxValues),
                                  model_->hiddenValues(index.column()));
    connect(popup, &FilterPopup::chosen, this, &BookWindow::filterChosen);
    popup->move(view->viewport()->mapToGlobal(cell.bottomLeft()));
    popup->show();
    return true;
}

void BookWindow::filterChosen(int column, const QSet<QString>& hidden) {
    model_->setHiddenValues(column, hidden);
    if (!book_) return;
    updating_ = true;
    // The choice lives in the model and not in the workbook, so only the hidden rows need redoing.
    // Qt reports a hidden section as resized to 0, and without updating_ a column hidden here
    // would have that width stored in the sheet.
    applyHidden(book_->sheet(book_->activeSheet()).layout(book_->styles()));
    updating_ = false;
}

void BookWindow::saveAs() {
    if (!book_) return;
    std::string fileName = askSaveFileName(book_->name());
    if (fileName.empty()) return;
    try {
        app_->saveAs(*book_, fileName);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Excel"), QString::fromUtf8(e.what()));
    }
    // Runs after a failure too, so the title shows whatever name the workbook has now.
    refresh();
}

void BookWindow::closeEvent(QCloseEvent* event) {
    if (!app_ || !book_) return event->accept();
    // Closing the last window is the user quitting the application.
    automation::Ref<Application> keep(app_);
    // Stays false if the call throws, so the event is ignored and the window remains open after
    // the message.
    bool closed = false;
    try {
        closed = app_->workbookCount() <= 1 ? app_->quit(true)
                                            : app_->closeWorkbook(*book_, std::nullopt, true);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Excel"), QString::fromUtf8(e.what()));
    }
    closed ? event->accept() : event->ignore();
}

bool BookWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && app_ && book_) app_->windowActivated(*book_);
    return QMainWindow::event(event);
}

}  // namespace spreadsheet
