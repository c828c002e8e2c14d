#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "record_stream.h"

namespace writers::biff {

// The workbook's shared string table: every text cell refers to its string by index.
class SharedStrings {
  public:
    // Index of the text, added on its first use; every call counts as one use.
    uint32_t add(std::string_view text);
    // Index of a text added before.
    uint32_t find(std::string_view text) const { return index_.at(text); }
    size_t uniqueCount() const { return strings_.size(); }

    // Writes SST (continued in CONTINUE records past the record size limit) and EXTSST.
    void write(RecordStream& out) const;

  private:
    struct Bucket {
        uint32_t position;  // stream position of the bucket's first string
        uint16_t offset;    // its offset from the start of the record that holds it
    };
    uint16_t stringsPerBucket() const;

    std::deque<std::string> strings_;
    std::unordered_map<std::string_view, uint32_t> index_;
    uint32_t uses_ = 0;
};

}  // namespace writers::biff
