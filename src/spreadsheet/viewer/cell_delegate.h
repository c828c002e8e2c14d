#pragma once

#include <QStyledItemDelegate>

namespace spreadsheet {

// Paints a cell as usual, then its borders.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace spreadsheet
