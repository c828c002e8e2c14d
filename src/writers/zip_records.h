#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The records of a zip archive, as the zip format lays them out (little-endian).
namespace writers::zip {

constexpr size_t kLocalHeaderSize = 30;             // before the name
constexpr size_t kLocalZip64ExtraSize = 4 + 8 + 8;  // both sizes, always, in a local header

// A member as the headers describe it.
struct Entry {
    std::string name;
    uint64_t offset = 0;  // of its local header
    uint64_t size = 0;
    uint64_t compressed = 0;
    uint32_t crc = 0;
    bool stored = false;  // kept as it is rather than deflated
};

// True when the member's sizes do not fit the 32-bit fields.
bool needsZip64Sizes(const Entry& entry);

// The local header with its name; with zip64, both sizes in a ZIP64 field after the name.
std::string localHeader(const Entry& entry, bool zip64);

// The central directory header with its name, and a ZIP64 field with the sizes and offset that
// do not fit their 32-bit fields.
std::string centralHeader(const Entry& entry);

// What follows the central directory: the end record, after the ZIP64 end record and its
// locator when the count, size or offset of the directory do not fit the end record.
std::string endRecords(uint64_t count, uint64_t directorySize, uint64_t directoryOffset);

}  // namespace writers::zip
