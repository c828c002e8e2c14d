/*
 * Presents one sheet as a Qt table model. Cells and styles are read from the workbook on demand in
 * data(); the model itself keeps only the table size, a copy of the autofilter area and the values
 * hidden in its columns. setSheet() chooses the sheet and starts afresh, and refresh() then
 * follows later edits. Qt's rows and columns count from 0 while the cell store and the filter area
 * count from 1, hence the many steps by one. Filtering removes no rows from the model:
 * filteredOut() only answers which ones to hide.
 */
#include "viewer/sheet_model.h"

#include <QColor>
#include <QFont>
#include <algorithm>

#include "cell_format.h"
#include "spreadsheet/rules.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {
namespace {

// Red sits in the low byte: 0x0000FF gives QColor(255, 0, 0).
QColor fromBgr(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont qtFont(const writers::FontStyle& f) {
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

}  // namespace

// A null book gives a table of 0 rows and columns. The filter copy and the hidden values are
// dropped explicitly, because syncFilterArea() would keep them if the new sheet had an equal
// filter area.
void SheetModel::setSheet(Workbook* book, int sheet) {
    beginResetModel();
    book_ = book;
    sheet_ = sheet;
    // Needs book_ and sheet_ set already, since the wanted sizes are read through sheetRef().
    rows_ = book ? wantedRows() : 0;
    cols_ = book ? wantedCols() : 0;
    filter_.reset();
    hidden_.clear();
    if (book) syncFilterArea();
    endResetModel();
}

// Dereferences book_, so callers must have made sure that there is one.
const Sheet& SheetModel::sheetRef() const {
    return book_->sheet(sheet_);
}

// A sheet used to row 200 gets 230 rows, one used to row 50 gets the minimum of 100.
int SheetModel::wantedRows() const {
    int used = static_cast<int>(sheetRef().cells().lastRow());
    return std::clamp(used + 30, 100, kMaxRows);
}

int SheetModel::wantedCols() const {
    int used = static_cast<int>(sheetRef().cells().colHighWater());
    return std::clamp(used + 5, 26, kMaxCols);
}

// An unchanged area keeps the user's choices. A moved, resized or removed one forgets them, since
// they are keyed by column and belonged to the old area.
void SheetModel::syncFilterArea() {
    if (sheetRef().autoFilter() == filter_) return;
    filter_ = sheetRef().autoFilter();
    hidden_.clear();
}

// The table only grows here; it shrinks again at the next setSheet().
void SheetModel::refresh() {
    if (!book_) return;
    syncFilterArea();
    if (int rows = wantedRows(); rows > rows_) {
        // Qt takes the last new row inclusively: growing from 100 to 130 rows announces 100 to
        // 129.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    if (int cols = wantedCols(); cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    }
    // Comes after the growth so that it covers the new cells too.
    emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

// The text the filter compares and lists; row and column count from 0.
QString SheetModel::text(int row, int column) const {
    const Sheet& sheet = sheetRef();
    writers::CellView cell = sheet.cells().view(row + 1, column + 1);
    if (cell.kind == writers::CellKind::Empty) return {};
    if (cell.kind == writers::CellKind::Text)
        return QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size()));
    return QString::fromStdString(formatCell(cell, book_->cellStyle(sheet, row + 1, column + 1)));
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!book_ || !index.isValid()) return {};
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    const Sheet& sheet = sheetRef();
    writers::CellView cell = sheet.cells().view(row, col);
    // Answered before the style lookup, which this role does not need.
    if (role == KindRole) return int(cell.kind);
    const writers::CellStyle& style = book_->cellStyle(sheet, row, col);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(formatCell(cell, style));
        case Qt::FontRole:
            return qtFont(style.font);
        case Qt::ForegroundRole:
            return fromBgr(style.font.color);
        case Qt::BackgroundRole:
            // Index 0 means no fill, and the view then paints its own background.
            if (style.fillColorIndex) return fromBgr(surface::paletteColor(style.fillColorIndex));
            return {};
        case Qt::TextAlignmentRole: {
            bool right =
                cell.kind == writers::CellKind::Number || cell.kind == writers::CellKind::Date;
            Qt::Alignment h = right                                     ? Qt::AlignRight
                              : cell.kind == writers::CellKind::Boolean ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case BordersRole: {
            // Edge 1 with line style 1 and weight 2 becomes 0x21 shifted by 8 bits, 0x2100. An
            // edge without a line leaves its byte 0 whatever its weight. Style and weight must
            // each fit in 4 bits, or they would spill into their neighbours.
            uint32_t packed = 0;
            for (int e = 0; e < 4; ++e) {
                const writers::BorderStyle& b = style.borders[e];
                if (b.lineStyle != writers::LineStyle::None)
                    packed |= (uint32_t(b.lineStyle) | uint32_t(b.weight) << 4) << (8 * e);
            }
            return packed;
        }
        case FilterButtonRole:
            // Only the first row of the filter area carries buttons.
            if (!filter_ || uint32_t(row) != filter_->firstRow ||
                uint32_t(col) < filter_->firstCol || uint32_t(col) > filter_->lastCol)
                return 0;
            return hiddenValues(index.column()).isEmpty() ? 1 : 2;
        default:
            return {};
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::fromStdString(columnName(section + 1));
    return section + 1;
}

// An empty set removes the column's entry, because filtering() takes any entry in hidden_ as a
// filter at work. Only the header's button is announced as changed, not the rows that appear or
// vanish.
void SheetModel::setHiddenValues(int column, QSet<QString> values) {
    if (values.isEmpty())
        hidden_.erase(column);
    else
        hidden_[column] = std::move(values);
    if (filter_) {
        QModelIndex header = index(int(filter_->firstRow) - 1, column);
        emit dataChanged(header, header, {FilterButtonRole});
    }
}

// Columns without an entry share one static empty set, so that a reference can be returned in
// either case.
const QSet<QString>& SheetModel::hiddenValues(int column) const {
    static const QSet<QString> none;
    auto it = hidden_.find(column);
    return it == hidden_.end() ? none : it->second;
}

bool SheetModel::filteredOut(int row) const {
    if (!filter_ || hidden_.empty()) return false;
    // With an area from row 5 to 20, the header (0-based 4) always stays visible and 0-based rows
    // 5 to 19 are tested.
    if (uint32_t(row) + 1 <= filter_->firstRow || uint32_t(row) + 1 > filter_->lastRow)
        return false;
    // One column hiding its text is enough, so a row must pass the filters of all columns to stay.
    for (const auto& [column, values] : hidden_)
        if (values.contains(text(row, column))) return true;
    return false;
}

QStringList SheetModel::columnValues(int column, int limit) const {
    QSet<QString> seen;
    if (filter_) {
        // firstRow counts from 1, so used as a 0-based index it is already the row below the
        // header. Stopping at the last used row spares a walk through the empty rest of a tall
        // area.
        const int last = std::min<int>(int(filter_->lastRow), int(sheetRef().cells().lastRow()));
        for (int row = int(filter_->firstRow); row < last && seen.size() < limit; ++row)
            seen.insert(text(row, column));
    }
    QStringList values(seen.begin(), seen.end());
    // The set has no order of its own. If the limit was reached, these are the first distinct
    // values from the top, sorted afterwards.
    std::sort(values.begin(), values.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return values;
}

}  // namespace spreadsheet
