#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace spreadsheet {

// Cell texts packed into large blocks. A text is referred to by a 64-bit reference (offset and
// length); released texts are only counted, and the owner rebuilds the arena
// when too much of it is garbage.
class TextArena {
  public:
    uint64_t add(std::string_view text);
    std::string_view get(uint64_t ref) const {
        size_t len = ref & kLengthMask;
        if (len == 0) return {};
        uint64_t offset = ref >> kLengthBits;
        return {blocks_[offset / kBlockSize].get() + offset % kBlockSize, len};
    }
    void release(uint64_t ref) { garbage_ += ref & kLengthMask; }

    size_t bytes() const { return blocks_.size() * kBlockSize; }
    size_t garbage() const { return garbage_; }

  private:
    static constexpr size_t kBlockSize = size_t(1) << 20;
    static constexpr int kLengthBits = 24;
    static constexpr uint64_t kLengthMask = (uint64_t(1) << kLengthBits) - 1;

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = kBlockSize;  // bytes used in the last block
    size_t garbage_ = 0;
};

}  // namespace spreadsheet
