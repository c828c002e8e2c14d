#pragma once

#include <QTableView>
#include <array>

namespace spreadsheet {

// The grid of a sheet with frozen panes: the frozen rows (and columns) are drawn by views laid
// over the top (and left) of this one, sharing its model, selection and sizes, so that they stay
// in place while the rest scrolls underneath.
class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);

    // Freezes the first `rows` rows and `cols` columns that are not hidden (0 and 0: none).
    void setFrozen(int rows, int cols);
    int frozenRows() const { return frozenRows_; }
    int frozenCols() const { return frozenCols_; }
    // This view and the frozen panes in use: the top one, the left one and their corner.
    std::vector<QTableView*> views() const;
    QTableView* topPane() const { return panes_[0]; }
    // This view and all three panes, used or not.
    std::array<QTableView*, 4> allViews() { return {this, panes_[0], panes_[1], panes_[2]}; }

    void setModel(QAbstractItemModel* model) override;
    // Gives every pane the same row and column state as this view.
    void setRowHidden(int row, bool hide);
    void setColumnHidden(int column, bool hide);
    void resizeRow(int row, int height);
    void resizeColumn(int column, int width);
    // Sets the sizes of rows and columns without their own; false when they were already so.
    bool setDefaultSizes(int columnWidth, int rowHeight);

  protected:
    void updateGeometries() override;

  private:
    QTableView* makePane(bool rowHeader, bool columnHeader);
    int span(int count, bool rows) const;
    void placePanes();

    std::array<QTableView*, 3> panes_{};  // top, left, corner
    int frozenRows_ = 0;
    int frozenCols_ = 0;
};

}  // namespace spreadsheet
