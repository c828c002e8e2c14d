/*
 * Relays the signals of whichever dataset is set and announces each change of dataset, including
 * its destruction.
 */
#include "data/data_source.h"

namespace data {

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Without this, the dataset being replaced would go on sending its signals through this
    // object.
    if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet) {
        connect(dataSet, &TDataSet::recordChanged, this, &TDataSource::recordChanged);
        connect(dataSet, &TDataSet::dataChanged, this, &TDataSource::dataChanged);
        connect(dataSet, &TDataSet::stateChanged, this, &TDataSource::stateChanged);
        connect(dataSet, &QObject::destroyed, this, [this] {
            dataSet_ = nullptr;
            emit dataSetChanged();
        });
    }
    emit dataSetChanged();
}

}  // namespace data
