/*
 * Keeps four table views in step so that they look like one grid with frozen panes. The three
 * panes share the model and the selection of the main view, and each change of size or visibility
 * is made on all four through the methods here. Scrolling flows one way, from the main view to the
 * top pane sideways and to the left pane up and down, while the corner stays still. placePanes
 * lays the panes over the main view again whenever Qt updates its geometry or the frozen counts
 * change.
 */
#include "viewer/grid_view.h"

#include <QHeaderView>
#include <QScrollBar>

#include "viewer/cell_delegate.h"

namespace spreadsheet {

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setShowGrid(false);
    // Each view needs a delegate of its own, because CellDelegate asks its view for column
    // positions. The delegate draws the grid lines too, so Qt's are off.
    setItemDelegate(new CellDelegate(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The order is top, left, corner. The top pane shows row numbers, the left one column headers
    // and the corner both.
    panes_ = {makePane(true, false), makePane(false, true), makePane(true, true)};
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, panes_[0]->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, panes_[1]->verticalScrollBar(),
            &QScrollBar::setValue);
}

QTableView* GridView::makePane(bool rowHeader, bool columnHeader) {
    auto* pane = new QTableView(this);
    pane->setShowGrid(false);
    pane->setItemDelegate(new CellDelegate(pane));
    pane->setFrameShape(QFrame::NoFrame);
    // The keyboard stays with the main view, whose current cell the panes share.
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setAutoScroll(false);  // a pane never scrolls to the current cell: it stays put
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pane->verticalHeader()->setVisible(rowHeader);
    pane->horizontalHeader()->setVisible(columnHeader);
    pane->hide();
    return pane;
}

void GridView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    for (QTableView* pane : panes_) {
        pane->setModel(model);
        // Must follow pane->setModel, which gives the pane a fresh selection model of its own.
        // Sharing one makes a click in a pane move the current cell everywhere.
        pane->setSelectionModel(selectionModel());
        pane->setFont(font());
        pane->setSelectionMode(selectionMode());
        pane->setEditTriggers(editTriggers());
    }
}

std::vector<QTableView*> GridView::views() const {
    std::vector<QTableView*> out{const_cast<GridView*>(this)};
    if (frozenRows_) out.push_back(panes_[0]);
    if (frozenCols_) out.push_back(panes_[1]);
    if (frozenRows_ && frozenCols_) out.push_back(panes_[2]);
    return out;
}

void GridView::setFrozen(int rows, int cols) {
    // Unchanged counts cost nothing; a change in row sizes reaches the panes through
    // updateGeometries.
    if (rows == frozenRows_ && cols == frozenCols_) return;
    frozenRows_ = rows;
    frozenCols_ = cols;
    panes_[0]->setVisible(rows > 0);
    panes_[1]->setVisible(cols > 0);
    panes_[2]->setVisible(rows > 0 && cols > 0);
    placePanes();
}

// Qt's function is not virtual, so a call through a QTableView pointer would change that one view
// and leave the panes out of step.
void GridView::setRowHidden(int row, bool hide) {
    QTableView::setRowHidden(row, hide);
    for (QTableView* pane : panes_) pane->setRowHidden(row, hide);
}

void GridView::setColumnHidden(int column, bool hide) {
    QTableView::setColumnHidden(column, hide);
    for (QTableView* pane : panes_) pane->setColumnHidden(column, hide);
}

void GridView::resizeRow(int row, int height) {
    verticalHeader()->resizeSection(row, height);
    for (QTableView* pane : panes_) pane->verticalHeader()->resizeSection(row, height);
}

void GridView::resizeColumn(int column, int width) {
    horizontalHeader()->resizeSection(column, width);
    for (QTableView* pane : panes_) pane->horizontalHeader()->resizeSection(column, width);
}

bool GridView::setDefaultSizes(int columnWidth, int rowHeight) {
    // The main view can answer for all four, since they get their defaults together. The result
    // tells the caller whether rows were reset and their own heights must be given again.
    if (columnWidth == horizontalHeader()->defaultSectionSize() &&
        rowHeight == verticalHeader()->defaultSectionSize())
        return false;
    // Qt gives every section not hidden the new default size.
    for (QTableView* view : allViews()) {
        // Qt's minimum comes from the style, so it is lowered first to let very narrow columns and
        // low rows through.
        view->horizontalHeader()->setMinimumSectionSize(0);
        view->horizontalHeader()->setDefaultSectionSize(columnWidth);
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
    return true;
}

// The height of the first `count` rows that are not hidden (or the width of such columns).
int GridView::span(int count, bool rows) const {
    QHeaderView* header = rows ? verticalHeader() : horizontalHeader();
    int size = 0;
    for (int i = 0; i < header->count() && count > 0; ++i) {
        // Hidden sections do not use up the count: with row 0 hidden and rows of 20 pixels, a
        // count of 2 adds rows 1 and 2 and gives 40.
        if (header->isSectionHidden(i)) continue;
        size += header->sectionSize(i);
        --count;
    }
    return size;
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    placePanes();
}

void GridView::placePanes() {
    if (!frozenRows_ && !frozenCols_) return;
    const int f = frameWidth();
    const int rowHeader = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int colHeader = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    // Limited to the viewport, so that a large frozen area does not cover the scroll bars.
    const int height = std::min(span(frozenRows_, true), viewport()->height());
    const int width = std::min(span(frozenCols_, false), viewport()->width());
    // Panes are placed inside the frame and cover the headers they show themselves. With a frame
    // of 1, headers 40 wide and 20 high and 40 pixels of frozen rows, the top pane starts at y 21
    // and is 40 high, while the corner starts at y 1 and is 60 high.
    const QRect geometry[3] = {QRect(f, f + colHeader, rowHeader + viewport()->width(), height),
                               QRect(f + rowHeader, f, width, colHeader + viewport()->height()),
                               QRect(f, f, rowHeader + width, colHeader + height)};
    for (int i = 0; i < 3; ++i) {
        QTableView* pane = panes_[i];
        pane->verticalHeader()->setFixedWidth(rowHeader);
        pane->horizontalHeader()->setFixedHeight(colHeader);
        pane->setGeometry(geometry[i]);
        // Raised in array order, so the corner ends up above the two panes it overlaps.
        pane->raise();
    }
    // A pane's scroll range depends on its size, so the positions are copied again once the new
    // geometry is set.
    panes_[0]->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    panes_[1]->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

}  // namespace spreadsheet
