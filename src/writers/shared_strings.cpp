#include "shared_strings.h"

#include <algorithm>
#include <vector>

#include "biff_records.h"
#include "writers/text_encoding.h"

namespace writers::biff {

namespace {
constexpr size_t kStringHeader = 3;  // u16 length, u8 flags
constexpr size_t kMaxBuckets = 128;
}  // namespace

uint32_t SharedStrings::add(std::string_view text) {
    ++uses_;
    const auto found = index_.find(text);
    if (found != index_.end()) return found->second;
    const auto index = static_cast<uint32_t>(strings_.size());
    strings_.emplace_back(text);
    index_.emplace(strings_.back(), index);
    return index;
}

uint16_t SharedStrings::stringsPerBucket() const {
    return static_cast<uint16_t>(std::max<size_t>(8, strings_.size() / kMaxBuckets + 1));
}

// SST: u32 total uses, u32 unique strings, then the strings (u16 length, u8 flags, characters).
// A string that does not fit goes on in a CONTINUE record, which starts with the flags byte of
// the characters that follow; a string's length and flags are never split from its first
// character.
// EXTSST: u16 strings per bucket, then per bucket u32 stream position of its first string,
// u16 offset of that string in its record, u16 reserved.
void SharedStrings::write(RecordStream& out) const {
    const uint16_t perBucket = stringsPerBucket();
    std::vector<Bucket> buckets;
    out.begin(record::kSst);
    out.u32(uses_);
    out.u32(static_cast<uint32_t>(strings_.size()));
    for (size_t i = 0; i < strings_.size(); ++i) {
        const std::u16string text = utf8ToUtf16(strings_[i]);
        const size_t charSize = fitsCompressed(text) ? 1 : 2;
        if (out.recordSize() + kStringHeader + charSize > kMaxRecordData) {
            out.end();
            out.begin(record::kContinue);
        }
        if (i % perBucket == 0) {
            buckets.push_back({static_cast<uint32_t>(out.position()),
                               static_cast<uint16_t>(out.position() - out.recordPosition())});
        }
        out.u16(static_cast<uint16_t>(text.size()));
        out.u8(charSize == 1 ? kCompressedChars : kWideChars);
        for (size_t done = 0; done < text.size();) {
            size_t room = (kMaxRecordData - out.recordSize()) / charSize;
            if (room == 0) {
                out.end();
                out.begin(record::kContinue);
                out.u8(charSize == 1 ? kCompressedChars : kWideChars);
                room = (kMaxRecordData - out.recordSize()) / charSize;
            }
            size_t count = std::min(room, text.size() - done);
            // A surrogate pair stays in one record: readers decode each record's characters
            // on their own.
            const bool splitsPair =
                count < text.size() - done && (text[done + count - 1] & 0xFC00) == 0xD800;
            if (splitsPair && --count == 0) {
                out.end();
                out.begin(record::kContinue);
                out.u8(kWideChars);
                continue;
            }
            for (size_t c = done; c < done + count; ++c) {
                if (charSize == 1) {
                    out.u8(static_cast<uint8_t>(text[c]));
                } else {
                    out.u16(text[c]);
                }
            }
            done += count;
        }
    }
    out.end();

    out.begin(record::kExtsst);
    out.u16(perBucket);
    for (const Bucket& bucket : buckets) {
        out.u32(bucket.position);
        out.u16(bucket.offset);
        out.u16(0);
    }
    out.end();
}

}  // namespace writers::biff
