#pragma once

#include <QPointer>
#include <QTableView>

#include "data/grid_model.h"

namespace data_controls {

// A grid on a data source: shows its dataset through a GridModel, keeps the dataset's current
// record selected, and makes the clicked row the current record. Edits are posted when a cell is
// committed; a value the field refuses is shown in a message box.
class TDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(data::TDataSource* DataSource READ DataSource WRITE SetDataSource)
  public:
    explicit TDBGrid(QWidget* parent = nullptr);

    data::TDataSource* DataSource() const { return source_; }
    void SetDataSource(data::TDataSource* source);
    data::GridModel* gridModel() const { return model_; }

  private:
    void showCurrent(int row);
    void rowClicked(const QModelIndex& current);

    QPointer<data::TDataSource> source_;
    data::GridModel* model_ = nullptr;
    bool following_ = false;
};

}  // namespace data_controls
