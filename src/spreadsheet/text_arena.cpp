#include "spreadsheet/text_arena.h"

#include <cstring>

namespace spreadsheet {

uint64_t TextArena::add(std::string_view text) {
    // Cell texts are limited far below both the block size and the length field.
    if (text.empty()) return 0;
    if (used_ + text.size() > kBlockSize) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        used_ = 0;
    }
    uint64_t offset = (blocks_.size() - 1) * kBlockSize + used_;
    std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
    used_ += text.size();
    return offset << kLengthBits | text.size();
}

}  // namespace spreadsheet
