/*
 * Presents chosen records of another dataset as a read-only dataset numbered from 1, using either
 * a list of record numbers or a contiguous range. seek checks the number and notes the source
 * record wanted; fieldValue and valueFits go through reach before they read the source, which
 * several views may share.
 */
#include "data/data_view.h"

#include "automation/translation.h"

namespace data {

void TDataView::SetRecords(std::vector<int64_t> records) {
    records_ = std::move(records);
    // An empty list gives a count of 0, so seek refuses every record before sourceRecord could
    // take the empty list for a range.
    count_ = static_cast<int64_t>(records_.size());
}

void TDataView::SetRange(int64_t first, int64_t count) {
    records_.clear();
    first_ = first;
    count_ = count;
}

int64_t TDataView::RecordCount() const {
    return Active() ? count_ : 0;
}

int64_t TDataView::sourceRecord(int64_t recNo) const {
    // With first_ at 4, record 2 of the view is source record 5; with the list 2, 7, 9 it is
    // source record 7.
    return records_.empty() ? first_ + recNo - 1 : records_.at(static_cast<size_t>(recNo - 1));
}

std::vector<TFieldDef> TDataView::readStructure() {
    if (!source_.Active())
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "%1: the dataset it shows is not open."), {displayName()}));
    return source_.FieldDefs().items();
}

bool TDataView::seek(int64_t recNo) {
    if (recNo < 1 || recNo > count_) return false;
    target_ = sourceRecord(recNo);
    return true;
}

// The source is moved when a value is read, not when the view is: views opened one after
// another over a source read forward only each stay on their first record until they are read.
void TDataView::reach() const {
    if (source_.RecNo() == target_) return;
    source_.MoveTo(target_);
    // If the source ends up elsewhere, the values of another record must not be returned as this
    // one's.
    if (source_.RecNo() != target_)
        throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "%1: record %2 can't be read."),
                                            {displayName(), std::to_string(target_)}));
}

automation::Variant TDataView::fieldValue(int index) const {
    reach();
    return source_.Fields(index).Value();
}

bool TDataView::valueFits(int index) const {
    reach();
    return source_.Fields(index).Fits();
}

automation::Variant TDataView::valueAt(int64_t recNo, int index) {
    return source_.RecordValue(sourceRecord(recNo), index);
}

void TDataView::writeRecord(const std::vector<automation::Variant>&, bool) {
    checkWritable();
}

void TDataView::deleteRecord() {
    checkWritable();
}

void TDataView::checkWritable() {
    throw DatabaseError(automation::arg(
        EXCELDATOS_TR("data", "%1: a view of records is read-only."), {displayName()}));
}

}  // namespace data
