/*
 * Presents the dataset of a TDataSource as a Qt table and writes edited cells back to it. Only the
 * row and column counts are kept, taken in reload; values are fetched when a view asks, without
 * moving the dataset's cursor. The source's signals lead either to a full reset or just to
 * following the current record. Rows count from 0 and records from 1, so each crossing adds or
 * subtracts one.
 */
#include "data/grid_model.h"

#include <QDate>

#include <climits>

namespace data {

using automation::Variant;
using automation::VarType;

GridModel::GridModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    connect(source, &TDataSource::dataSetChanged, this, &GridModel::reload);
    connect(source, &TDataSource::dataChanged, this, &GridModel::reload);
    connect(source, &TDataSource::stateChanged, this, &GridModel::followRecord);
    connect(source, &TDataSource::recordChanged, this, &GridModel::followRecord);
    // The source may already have an open dataset, whose signals came before these connections.
    reload();
}

// A dataset read forward only can't be shown: a grid reads its records in any order.
TDataSet* GridModel::dataSet() const {
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    return ds && !ds->IsUniDirectional() ? ds : nullptr;
}

void GridModel::reload() {
    TDataSet* ds = dataSet();
    bool open = ds && ds->Active();
    beginResetModel();
    // Qt counts rows in an int, so larger record counts are cut to INT_MAX. Both counts change
    // inside the reset, so that views drop their old indexes.
    rows_ = open ? static_cast<int>(std::min<int64_t>(ds->RecordCount(), INT_MAX)) : 0;
    columns_ = open ? ds->FieldCount() : 0;
    endResetModel();
    // Must come after the new counts, since followRecord checks the row against rows_.
    followRecord();
}

void GridModel::followRecord() {
    TDataSet* ds = dataSet();
    int row = ds && ds->Active() && ds->RecNo() > 0 ? static_cast<int>(ds->RecNo() - 1) : -1;
    // The dataset can stand on a record past the rows last counted; until the next reload it has
    // no row here.
    if (row >= rows_) row = -1;
    // Sent even when the row is the same, because the record's values may have changed.
    // currentRowChanged goes out only for a real move.
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columns_ - 1));
    if (row != currentRow_) {
        currentRow_ = row;
        emit currentRowChanged(row);
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::toQt(const Variant& v) {
    switch (v.type()) {
        case VarType::Integer:
            return v.asInt();
        case VarType::Double:
            return v.asDouble();
        case VarType::Boolean:
            return v.asBool();
        case VarType::String:
            return QString::fromStdString(v.asString());
        case VarType::Date: {
            // Only the calendar day is passed on; a time of day in the value is dropped.
            auto c = automation::civilFromSerial(v.asDate());
            return QDate(c.year, c.month, c.day);
        }
        default:
            return {};
    }
}

Variant GridModel::fromQt(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Variant::null();
    switch (v.typeId()) {
        case QMetaType::Bool:
            return Variant(v.toBool());
        case QMetaType::Int:
            return Variant(static_cast<int32_t>(v.toInt()));
        case QMetaType::Double:
            return Variant(v.toDouble());
        case QMetaType::QDate: {
            QDate d = v.toDate();
            return Variant::date(automation::dateSerial(d.year(), d.month(), d.day()));
        }
        default:
            // Other types go in as text, and Post decides whether the field can take it.
            return Variant(v.toString().toStdString());
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    TDataSet* ds = dataSet();
    // Checked again because the dataset may have closed or changed its fields since the last
    // reload.
    if (!ds || !ds->Active() || index.column() >= ds->FieldCount()) return {};
    try {
        return toQt(ds->RecordValue(index.row() + 1, index.column()));
    } catch (const std::exception&) {
        return {};  // a record that can't be read shows as empty
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    TDataSet* ds = dataSet();
    if (!ds || section < 0 || section >= columns_ || section >= ds->FieldCount()) return {};
    return QString::fromStdString(ds->Fields(section).FieldName());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    TDataSet* ds = dataSet();
    if (ds && ds->CanModify()) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TDataSet* ds = dataSet();
    if (role != Qt::EditRole || !ds || !index.isValid() || index.row() >= rows_) return false;
    try {
        // Editing works on the current record, so the cursor moves to the edited row first and
        // stays there.
        ds->MoveTo(index.row() + 1);
        ds->Edit();
        ds->Fields(index.column()).SetValue(fromQt(value));
        ds->Post();
    } catch (const std::exception& e) {
        // A refused Post can leave the dataset editing, so the buffer is dropped. The state is
        // checked because MoveTo or Edit may have thrown before editing began.
        if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
        emit errorOccurred(QString::fromStdString(e.what()));
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

}  // namespace data
