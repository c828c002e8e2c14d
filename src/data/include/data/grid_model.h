#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "data/data_source.h"

namespace data {

// A table model over the dataset of a data source: one row per visible record, one column per
// field, headers from the field names. Values are read from the dataset when the view asks for
// them, so nothing is kept per record. The row count and the current row follow the dataset's
// notifications, which are held back while its controls are disabled.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(TDataSource* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves to the record, changes the field and posts the record. A value the field refuses
    // leaves the record as it was, returns false and raises errorOccurred.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row of the dataset's current record as last notified; -1 when there is none.
    int currentRow() const { return currentRow_; }

    static QVariant toQt(const automation::Variant& v);
    static automation::Variant fromQt(const QVariant& v);

  signals:
    void currentRowChanged(int row);
    void errorOccurred(const QString& message);

  private:
    void reload();
    void followRecord();
    TDataSet* dataSet() const;

    QPointer<TDataSource> source_;
    int rows_ = 0;
    int columns_ = 0;
    int currentRow_ = -1;
};

}  // namespace data
