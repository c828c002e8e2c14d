#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

class QTableView;

namespace spreadsheet {

// Paints cells the way a spreadsheet shows them: text runs over into the empty cells to its
// right, numbers and dates that do not fit show "###", grid lines stop under running text, and
// the header cells of an autofilter carry a drop-down button.
class CellDelegate : public QStyledItemDelegate {
  public:
    // The text a cell shows inside its own rectangle, in view coordinates: `area` is where the
    // whole text is laid out (it may start in a cell to the left and reach past the right).
    struct Shown {
        QString text;
        QRect area;
        Qt::Alignment align;
        QFont font;
        QColor color;
        bool runsOn = false;  // the text continues past the cell's right edge
    };

    explicit CellDelegate(QTableView* view);
    Shown shown(const QModelIndex& index) const;
    // Where the autofilter button of a header cell sits.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    Shown own(const QModelIndex& index) const;
    int left(int column) const;
    int right(int column) const;
    bool empty(const QModelIndex& index) const;
    void paintGrid(QPainter* painter, const QRect& r, bool runsOn) const;
    static void paintBorders(QPainter* painter, const QRect& r, uint32_t packed);
    static void paintButton(QPainter* painter, const QRect& r, bool active);

    QTableView* view_;
};

}  // namespace spreadsheet
