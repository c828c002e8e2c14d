#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.h"

namespace data {

// A read-only dataset over some records of another, open one: the records given by their
// numbers, or a run of consecutive records, in that order. Moving in the view moves the source;
// a source read forward only (a query) is read forward only through the view too, so its runs
// are visited in ascending order; the source moves only when a value of the view is read. The
// source must stay open while the view is.
class TDataView : public TDataSet {
    Q_OBJECT
  public:
    explicit TDataView(TDataSet& source, QObject* owner = nullptr)
        : TDataSet(owner), source_(source) {}

    // The source's records numbered so (1-based); or count records from first.
    void SetRecords(std::vector<int64_t> records);
    void SetRange(int64_t first, int64_t count);

    int64_t RecordCount() const override;
    bool CanModify() const override { return false; }
    bool IsUniDirectional() const override { return source_.IsUniDirectional(); }
    TDataSet& Source() const { return source_; }

  protected:
    std::vector<TFieldDef> readStructure() override;
    void openCursor() override {}
    void closeCursor() override {}
    bool seek(int64_t recNo) override;
    automation::Variant fieldValue(int index) const override;
    bool valueFits(int index) const override;
    automation::Variant valueAt(int64_t recNo, int index) override;
    void writeRecord(const std::vector<automation::Variant>& values, bool append) override;
    void deleteRecord() override;
    void checkWritable() override;

  private:
    int64_t sourceRecord(int64_t recNo) const;
    void reach() const;

    TDataSet& source_;
    std::vector<int64_t> records_;  // empty: the run first_ .. first_ + count_ - 1
    int64_t first_ = 1;
    int64_t count_ = 0;
    int64_t target_ = 0;  // the source's record the view stands on
};

}  // namespace data
