#pragma once

#include <QAbstractTableModel>

namespace spreadsheet {

class Workbook;

// One sheet of a workbook as a table: the used area and a margin beyond it, with the cells'
// texts, fonts, colours, fills and (under BordersRole) borders.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Four edges (left, top, bottom, right), one byte each: line style in the low nibble,
    // weight in the high nibble.
    static constexpr int BordersRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(Workbook* book, int sheet);
    int sheet() const { return sheet_; }
    // Grows to the used area and tells the views that the cells changed.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    int wantedRows() const;
    int wantedCols() const;

    Workbook* book_ = nullptr;
    int sheet_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace spreadsheet
