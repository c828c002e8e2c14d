#include "viewer/sheet_model.h"

#include <QColor>
#include <QFont>
#include <algorithm>

#include "cell_format.h"
#include "spreadsheet/rules.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {
namespace {

QColor fromBgr(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont qtFont(const FontStyle& f) {
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

}  // namespace

void SheetModel::setSheet(Workbook* book, int sheet) {
    beginResetModel();
    book_ = book;
    sheet_ = sheet;
    rows_ = book ? wantedRows() : 0;
    cols_ = book ? wantedCols() : 0;
    endResetModel();
}

int SheetModel::wantedRows() const {
    int used = static_cast<int>(book_->sheet(sheet_).cells().lastRow());
    return std::clamp(used + 30, 100, kMaxRows);
}

int SheetModel::wantedCols() const {
    int used = static_cast<int>(book_->sheet(sheet_).cells().colHighWater());
    return std::clamp(used + 5, 26, kMaxCols);
}

void SheetModel::refresh() {
    if (!book_) return;
    if (int rows = wantedRows(); rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    if (int cols = wantedCols(); cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    }
    emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!book_ || !index.isValid()) return {};
    CellView cell = book_->sheet(sheet_).cells().view(index.row() + 1, index.column() + 1);
    const CellStyle& style = book_->style(cell.style);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(formatCell(cell, style));
        case Qt::FontRole:
            return qtFont(style.font);
        case Qt::ForegroundRole:
            return fromBgr(style.font.color);
        case Qt::BackgroundRole:
            if (style.fillColorIndex) return fromBgr(paletteColor(style.fillColorIndex));
            return {};
        case Qt::TextAlignmentRole: {
            bool right = cell.kind == CellKind::Number || cell.kind == CellKind::Date;
            Qt::Alignment h = right                            ? Qt::AlignRight
                              : cell.kind == CellKind::Boolean ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case BordersRole: {
            uint32_t packed = 0;
            for (int e = 0; e < 4; ++e) {
                const BorderStyle& b = style.borders[e];
                if (b.lineStyle != LineStyle::None)
                    packed |= (uint32_t(b.lineStyle) | uint32_t(b.weight) << 4) << (8 * e);
            }
            return packed;
        }
        default:
            return {};
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::fromStdString(columnName(section + 1));
    return section + 1;
}

}  // namespace spreadsheet
