/*
 * Lays out and paints one cell at a time, although a text may spread over several. own lays out a
 * cell's value from its own column, and shown decides what is visible inside a given cell: its own
 * value or the text running in from the left. paint then draws that layout clipped to the cell, so
 * neighbours each draw their slice of the same text. Positions come from the view's own scroll
 * state, which ties a delegate to the view it was made for.
 */
#include "viewer/cell_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTableView>

#include "auto_fit.h"
#include "viewer/sheet_model.h"

namespace spreadsheet {
namespace {

constexpr int kMargin = 2;  // pixels between a cell's text and its grid lines
const QColor kGridColor(0xD4, 0xD4, 0xD4);

writers::CellKind kindOf(const QModelIndex& index) {
    return static_cast<writers::CellKind>(index.data(SheetModel::KindRole).toInt());
}

}  // namespace

CellDelegate::CellDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

int CellDelegate::left(int column) const {
    return view_->columnViewportPosition(column);
}

// One past the column's last pixel, which is where the next column begins.
int CellDelegate::right(int column) const {
    return left(column) + view_->columnWidth(column);
}

bool CellDelegate::empty(const QModelIndex& index) const {
    return kindOf(index) == writers::CellKind::Empty;
}

// QRect::right and bottom are the last pixels inside, so one pixel stays free for the grid lines.
// In a cell of 100 by 20 at the origin, a side of 16 gives x 83 to 98 and y 3 to 18. Low rows
// shrink the button to their height less 2.
QRect CellDelegate::buttonRect(const QRect& cell) {
    int side = std::min(cell.height() - 2, kFilterButtonPixels);
    return QRect(cell.right() - side, cell.bottom() - side, side, side);
}

// A cell's own value laid out from its own column: text runs over the empty cells to its
// right, a number or a date too wide for its column becomes a row of "#".
CellDelegate::Shown CellDelegate::own(const QModelIndex& index) const {
    Shown s;
    s.text = index.data(Qt::DisplayRole).toString();
    s.font = index.data(Qt::FontRole).value<QFont>();
    s.color = index.data(Qt::ForegroundRole).value<QColor>();
    const int col = index.column();
    const int top = view_->rowViewportPosition(index.row());
    const int height = view_->rowHeight(index.row());
    const QFontMetrics metrics(s.font);
    const int width = metrics.horizontalAdvance(s.text) + 2 * kMargin;
    const writers::CellKind kind = kindOf(index);
    int end = right(col);
    if (kind == writers::CellKind::Text) {
        s.align = Qt::AlignLeft;
        const int columns = index.model()->columnCount();
        // Takes in one more column while the text is still too wide and the next cell is empty.
        // With columns of 50 and a width of 120, end goes 50, 100, 150; a filled third cell stops
        // it at 100.
        for (int c = col; left(col) + width > end && c + 1 < columns; end = right(++c))
            if (!empty(index.siblingAtColumn(c + 1))) break;
    } else if (kind == writers::CellKind::Number || kind == writers::CellKind::Date) {
        s.align = Qt::AlignRight;
        const int room = view_->columnWidth(col) - 2 * kMargin;
        // As many "#" as fit, but at least one: room for 46 pixels and a "#" of 7 gives 6.
        if (width - 2 * kMargin > room)
            s.text = QString(std::max(1, room / metrics.horizontalAdvance('#')), '#');
    } else {
        s.align = Qt::AlignHCenter;
    }
    // end is exclusive while QRect takes its last pixel, hence the extra 1. shown relies on this
    // sum to get end back.
    s.area = QRect(QPoint(left(col) + kMargin, top), QPoint(end - 1 - kMargin, top + height - 1));
    s.runsOn = end > right(col);
    return s;
}

// For an empty cell, looks left for the nearest filled one, since only that one's text can reach
// here. A number or date never runs over, and an empty result makes paint draw no text.
CellDelegate::Shown CellDelegate::shown(const QModelIndex& index) const {
    if (!empty(index)) return own(index);
    QModelIndex from = index;
    while (from.column() > 0 && empty(from)) from = from.siblingAtColumn(from.column() - 1);
    if (empty(from) || kindOf(from) != writers::CellKind::Text) return {};
    Shown s = own(from);
    // The sum is the end that own found. It moves by whole columns, so a text that gets past this
    // cell's left edge has the full cell at its disposal.
    if (s.area.right() + kMargin + 1 <= left(index.column())) return {};
    // own judged this for the starting column; here it is asked again for the cell being painted.
    // A text ending at 150 runs on past a cell spanning 50 to 100, but not past one spanning 100
    // to 150.
    s.runsOn = s.area.right() + kMargin + 1 > right(index.column());
    return s;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QRect r = option.rect;
    painter->save();
    QVariant fill = index.data(Qt::BackgroundRole);
    if (fill.isValid()) painter->fillRect(r, fill.value<QColor>());
    const Shown s = shown(index);
    paintGrid(painter, r, s.runsOn);
    if (!s.text.isEmpty()) {
        // The area may be wider than the cell, so the clip keeps the text inside, and its last row
        // of pixels is left to the grid line. Clipping ends before the borders, which may be
        // thicker than one pixel.
        painter->setClipRect(r.adjusted(0, 0, 0, -1));
        painter->setFont(s.font);
        painter->setPen(s.color);
        painter->drawText(s.area, int(s.align | Qt::AlignBottom), s.text);
        painter->setClipping(false);
    }
    paintBorders(painter, r, index.data(SheetModel::BordersRole).toUInt());
    // Zero means no button, and 2 means one drawn as active.
    if (int button = index.data(SheetModel::FilterButtonRole).toInt())
        paintButton(painter, r, button == 2);
    if (option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected) {
        painter->setPen(QPen(option.palette.highlight().color(), 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn last to stay on top; the inset of 1 keeps both pixels of the pen inside the cell.
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

// A cell draws only its bottom and right lines; those at its left and top belong to its
// neighbours.
void CellDelegate::paintGrid(QPainter* painter, const QRect& r, bool runsOn) const {
    painter->setPen(kGridColor);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (!runsOn) painter->drawLine(r.topRight(), r.bottomRight());
}

// One byte per edge from the lowest up: left, top, bottom, right, in the order of edges. The low
// four bits are the line style and the high four the weight, so 0x2100 draws only the top edge,
// with style 1 and weight 2. A zero byte leaves the grid line as it is.
void CellDelegate::paintBorders(QPainter* painter, const QRect& r, uint32_t packed) {
    if (!packed) return;
    const QLine edges[4] = {QLine(r.topLeft(), r.bottomLeft()), QLine(r.topLeft(), r.topRight()),
                            QLine(r.bottomLeft(), r.bottomRight()),
                            QLine(r.topRight(), r.bottomRight())};
    for (int e = 0; e < 4; ++e) {
        uint32_t code = packed >> (8 * e) & 0xFF;
        if (!code) continue;
        auto line = static_cast<writers::LineStyle>(code & 0xF);
        auto weight = static_cast<writers::BorderWeight>(code >> 4);
        QPen pen(Qt::black);
        pen.setWidth(weight == writers::BorderWeight::Thick    ? 3
                     : weight == writers::BorderWeight::Medium ? 2
                                                               : 1);
        pen.setStyle(line == writers::LineStyle::Dash  ? Qt::DashLine
                     : line == writers::LineStyle::Dot ? Qt::DotLine
                                                       : Qt::SolidLine);
        painter->setPen(pen);
        painter->drawLine(edges[e]);
    }
}

void CellDelegate::paintButton(QPainter* painter, const QRect& r, bool active) {
    const QRect b = buttonRect(r);
    painter->setPen(QColor(0x80, 0x80, 0x80));
    painter->setBrush(QColor(0xF0, 0xF0, 0xF0));
    // drawRect with a pen reaches one pixel further right and down than the rectangle, so it is
    // made one smaller.
    painter->drawRect(b.adjusted(0, 0, -1, -1));
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? QColor(0x1F, 0x4E, 0x9A) : QColor(0x40, 0x40, 0x40));
    const QPointF c = QRectF(b).center();
    // The arrow is two fifths of the button wide and one fifth high: 6.4 by 3.2 pixels for a side
    // of 16.
    const double h = b.width() / 5.0;
    const QPointF arrow[3] = {
        {c.x() - h, c.y() - h / 2}, {c.x() + h, c.y() - h / 2}, {c.x(), c.y() + h / 2}};
    painter->drawPolygon(arrow, 3);
}

}  // namespace spreadsheet
