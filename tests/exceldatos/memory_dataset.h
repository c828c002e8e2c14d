/*
 * Supplies tests with a small table whose contents they pass to the constructor. Navigation goes
 * through seek(), which sets the record that fieldValue() reads, while valueAt() reads any record
 * directly; record numbers count from 1 and vector positions from 0.
 */
#pragma once

#include <string>
#include <vector>

#include "data/dataset.h"

namespace testing_support {

// A dataset held in memory: field definitions and rows of values, read-only.
class MemoryDataSet : public data::TDataSet {
  public:
    MemoryDataSet(std::vector<data::TFieldDef> defs,
                  std::vector<std::vector<automation::Variant>> rows)
        : defs_(std::move(defs)), rows_(std::move(rows)) {}

    int64_t RecordCount() const override {
        return Active() ? static_cast<int64_t>(rows_.size()) : 0;
    }

  protected:
    std::vector<data::TFieldDef> readStructure() override { return defs_; }
    void openCursor() override {}
    void closeCursor() override {}
    bool seek(int64_t recNo) override {
        // A refused seek keeps the current record.
        if (recNo < 1 || recNo > static_cast<int64_t>(rows_.size())) return false;
        current_ = recNo;
        return true;
    }
    automation::Variant fieldValue(int index) const override {
        // Before the first successful seek current_ is 0, and the index wraps to a huge value that
        // at() rejects with an exception.
        return rows_.at(current_ - 1).at(index);
    }
    automation::Variant valueAt(int64_t recNo, int index) override {
        return rows_.at(recNo - 1).at(index);
    }
    void writeRecord(const std::vector<automation::Variant>&, bool) override {
        throw data::DatabaseError("the memory dataset is read-only");
    }
    void deleteRecord() override { throw data::DatabaseError("the memory dataset is read-only"); }

  private:
    std::vector<data::TFieldDef> defs_;
    std::vector<std::vector<automation::Variant>> rows_;
    int64_t current_ = 0;
};

}  // namespace testing_support
