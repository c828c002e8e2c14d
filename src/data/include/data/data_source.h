#pragma once

#include <QObject>
#include <QPointer>

#include "data/dataset.h"

namespace data {

// Links data-aware controls to a dataset. It relays the dataset's notifications, which the
// dataset holds back while its controls are disabled, and tells when the dataset is replaced.
class TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(data::TDataSet* DataSet READ DataSet WRITE SetDataSet)
  public:
    explicit TDataSource(QObject* owner = nullptr);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

  signals:
    void dataSetChanged();  // another dataset was assigned, or the dataset was destroyed
    void recordChanged();
    void dataChanged();
    void stateChanged();

  private:
    QPointer<TDataSet> dataSet_;
};

}  // namespace data
