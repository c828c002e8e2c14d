#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <map>
#include <optional>

#include "writers/workbook_source.h"

namespace spreadsheet {

class Sheet;
class Workbook;

// One sheet of a workbook as a table: the used area and a margin beyond it, with the cells'
// texts, fonts, colours, fills and (under BordersRole) borders. It also keeps what the view's
// autofilter hides: the values chosen away in each column of the sheet's filter area.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Four edges (left, top, bottom, right), one byte each: line style in the low nibble,
    // weight in the high nibble.
    static constexpr int BordersRole = Qt::UserRole + 1;
    // The cell's CellKind, as an int.
    static constexpr int KindRole = Qt::UserRole + 2;
    // 0: no filter button; 1: a header cell of the autofilter; 2: one whose column hides values.
    static constexpr int FilterButtonRole = Qt::UserRole + 3;

    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(Workbook* book, int sheet);
    int sheet() const { return sheet_; }
    Workbook* book() const { return book_; }
    // Grows to the used area and tells the views that the cells changed.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The sheet's autofilter area; values chosen away are forgotten when it changes.
    const std::optional<writers::CellArea>& filterArea() const { return filter_; }
    // Hides the rows whose text in `column` (0-based) is one of `values`.
    void setHiddenValues(int column, QSet<QString> values);
    const QSet<QString>& hiddenValues(int column) const;
    bool filtering() const { return !hidden_.empty(); }
    // Whether a row (0-based) is hidden by the filter.
    bool filteredOut(int row) const;
    // The distinct texts of a column's data rows in the filter area, sorted, at most `limit`.
    QStringList columnValues(int column, int limit) const;

  private:
    int wantedRows() const;
    int wantedCols() const;
    const Sheet& sheetRef() const;
    QString text(int row, int column) const;
    void syncFilterArea();

    Workbook* book_ = nullptr;
    int sheet_ = 0;
    int rows_ = 0;
    int cols_ = 0;
    std::optional<writers::CellArea> filter_;
    std::map<int, QSet<QString>> hidden_;  // by 0-based column
};

}  // namespace spreadsheet
