#include "viewer/book_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"
#include "spreadsheet/rules.h"
#include "viewer/cell_delegate.h"
#include "viewer/sheet_model.h"

namespace spreadsheet {

BookWindow::BookWindow(Application& app, Workbook& book)
    : app_(&app),
      book_(&book),
      model_(new SheetModel(this)),
      grid_(new QTableView),
      tabs_(new QTabBar),
      nameBox_(new QLineEdit) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(760, 480);
    nameBox_->setReadOnly(true);
    nameBox_->setFixedWidth(90);
    nameBox_->setObjectName("nameBox");
    grid_->setObjectName("grid");
    tabs_->setObjectName("tabs");
    grid_->setModel(model_);
    grid_->setItemDelegate(new CellDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFont(QFont("Arial", 10));
    grid_->horizontalHeader()->setDefaultSectionSize(80);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(nameBox_);
    layout->addWidget(grid_, 1);
    layout->addWidget(tabs_);
    setCentralWidget(central);
    statusBar()->showMessage(QStringLiteral("Listo"));
    buildMenu();

    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(100);
    connect(&refreshTimer_, &QTimer::timeout, this, &BookWindow::refresh);
    connect(tabs_, &QTabBar::currentChanged, this, &BookWindow::tabChosen);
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

void BookWindow::detach() {
    refreshTimer_.stop();
    if (book_ && !book_->closed()) book_->setObserver(nullptr);
    book_ = nullptr;
    app_ = nullptr;
    model_->setSheet(nullptr, 0);
}

void BookWindow::workbookChanged() {
    if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void BookWindow::refresh() {
    if (!book_) return;
    book_->viewUpdated();
    updating_ = true;
    setWindowTitle(QString::fromStdString(book_->name()));
    syncTabs();
    if (model_->sheet() != book_->activeSheet() || model_->rowCount() == 0)
        model_->setSheet(book_, book_->activeSheet());
    else
        model_->refresh();
    syncCurrentCell();
    updating_ = false;
}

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
    nameBox_->setText(QString::fromStdString(cellAddress(sheet.activeRow(), sheet.activeCol())));
}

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
    refresh();
}

void BookWindow::closeEvent(QCloseEvent* event) {
    if (!app_ || !book_) return event->accept();
    // Closing the last window is the user quitting the application.
    automation::Ref<Application> keep(app_);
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
