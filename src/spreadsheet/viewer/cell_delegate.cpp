#include "viewer/cell_delegate.h"

#include <QPainter>

#include "viewer/sheet_model.h"
#include "writers/workbook_source.h"

namespace spreadsheet {

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    uint32_t packed = index.data(SheetModel::BordersRole).toUInt();
    if (!packed) return;
    painter->save();
    const QRect r = option.rect;
    const QLine edges[4] = {QLine(r.topLeft(), r.bottomLeft()), QLine(r.topLeft(), r.topRight()),
                            QLine(r.bottomLeft(), r.bottomRight()),
                            QLine(r.topRight(), r.bottomRight())};
    for (int e = 0; e < 4; ++e) {
        uint32_t code = packed >> (8 * e) & 0xFF;
        if (!code) continue;
        auto line = static_cast<LineStyle>(code & 0xF);
        auto weight = static_cast<BorderWeight>(code >> 4);
        QPen pen(Qt::black);
        pen.setWidth(weight == BorderWeight::Thick ? 3 : weight == BorderWeight::Medium ? 2 : 1);
        pen.setStyle(line == LineStyle::Dash  ? Qt::DashLine
                     : line == LineStyle::Dot ? Qt::DotLine
                                              : Qt::SolidLine);
        painter->setPen(pen);
        painter->drawLine(edges[e]);
    }
    painter->restore();
}

}  // namespace spreadsheet
