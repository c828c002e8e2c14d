/*
 * Keeps a table view's current row and a dataset's current record the same, in both directions. A
 * move in the dataset arrives from the model and goes through showCurrent; a move in the view goes
 * through rowClicked to MoveTo. following_ is set during the first, so that it does not set off
 * the second.
 */
#include "data_controls/db_grid.h"

#include <QHeaderView>
#include <QMessageBox>

namespace data_controls {

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDBGrid::SetDataSource(data::TDataSource* source) {
    source_ = source;
    data::GridModel* old = model_;
    model_ = source ? new data::GridModel(source, this) : nullptr;
    // The view gets the new model before the old one is deleted.
    setModel(model_);
    delete old;
    if (!model_) return;
    connect(model_, &data::GridModel::currentRowChanged, this, &TDBGrid::showCurrent);
    connect(model_, &data::GridModel::modelReset, this,
            [this] { showCurrent(model_->currentRow()); });
    connect(model_, &data::GridModel::errorOccurred, this,
            [this](const QString& message) { QMessageBox::warning(this, QString(), message); });
    // setModel creates a new selection model, so this connection has to be made after it, for each
    // source.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowClicked(current); });
    showCurrent(model_->currentRow());
}

void TDBGrid::showCurrent(int row) {
    if (row < 0 || !model_ || row == currentIndex().row()) return;
    following_ = true;
    // Keeps the user's column; without a current cell the column is -1 and becomes 0.
    int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_->index(row, column));
    following_ = false;
}

void TDBGrid::rowClicked(const QModelIndex& current) {
    data::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (following_ || !current.isValid() || !ds || !ds->Active() || ds->ControlsDisabled()) return;
    // Rows count from 0 and records from 1: row 4 is record 5.
    if (ds->RecNo() == current.row() + 1) return;
    try {
        ds->MoveTo(current.row() + 1);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QString(), QString::fromStdString(e.what()));
    }
}

}  // namespace data_controls
