/*
 * Builds the headers and end records of a zip archive as byte strings; the caller writes them and
 * supplies the offsets. A value too large for its 16-bit or 32-bit field is replaced there by all
 * ones and given in full in a ZIP64 structure. A local header's length depends only on the name
 * and the zip64 flag, which lets ZipWriter write one before the data and overwrite it once sizes
 * and checksum are known.
 */
#include "zip_records.h"

#include <string_view>

namespace writers::zip {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint16_t kVersionMadeBy = 0;    // MS-DOS attributes, as libxlsxwriter writes them
constexpr uint16_t kVersionStored = 10;   // 1.0: stored
constexpr uint16_t kVersionDeflate = 20;  // 2.0: deflate
constexpr uint16_t kVersionZip64 = 45;    // 4.5: ZIP64 fields
constexpr uint16_t kFlags = 0;            // no data descriptor, no encryption
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kDosTime = 0;                        // 00:00:00
// The year counts from 1980 above bit 9, the month starts at bit 5 and the day at bit 0. Month and
// day start at 1, so a plain zero would not be a date.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint32_t kMax32 = 0xFFFFFFFF;  // a 32-bit field that reads "see the ZIP64 field"
constexpr uint16_t kMax16 = 0xFFFF;
// Leaves out the 4-byte signature and the 8-byte size field itself, which gives 44.
constexpr uint64_t kZip64EndRecordSize = 56 - 12;  // counted from after its own field

// Little-endian fields appended to a record.
class Record {
  public:
    Record& u16(uint16_t v) { return put(v, 2); }
    Record& u32(uint32_t v) { return put(v, 4); }
    Record& u64(uint64_t v) { return put(v, 8); }
    Record& bytes(std::string_view v) {
        text_.append(v);
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    Record& put(uint64_t v, int size) {
        // Lowest byte first, whatever the machine's own order: 0x04034b50 comes out as 50 4B 03
        // 04.
        for (int i = 0; i < size; ++i) text_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string text_;
};

uint32_t field32(uint64_t v) {
    // The limit itself is included, because a true value of 0xFFFFFFFF would read as the marker.
    return v >= kMax32 ? kMax32 : static_cast<uint32_t>(v);
}

uint16_t field16(uint64_t v) {
    return v >= kMax16 ? kMax16 : static_cast<uint16_t>(v);
}

}  // namespace

bool needsZip64Sizes(const Entry& entry) {
    // Both sizes are tested because deflate can make data that does not compress slightly larger
    // than it was.
    return entry.size >= kMax32 || entry.compressed >= kMax32;
}

std::string localHeader(const Entry& entry, bool zip64) {
    Record r;
    r.u32(kLocalHeaderSignature)
        .u16(zip64          ? kVersionZip64
             : entry.stored ? kVersionStored
                            : kVersionDeflate)
        .u16(kFlags)
        .u16(entry.stored ? kMethodStored : kMethodDeflate)
        .u16(kDosTime)
        .u16(kDosDate)
        .u32(entry.crc)
        .u32(zip64 ? kMax32 : static_cast<uint32_t>(entry.compressed))
        .u32(zip64 ? kMax32 : static_cast<uint32_t>(entry.size))
        .u16(static_cast<uint16_t>(entry.name.size()))
        .u16(zip64 ? kLocalZip64ExtraSize : 0)
        .bytes(entry.name);
    // The 16 counts the two values and not the 4 bytes of id and length before them, 20 bytes in
    // all. The full size comes first here, the reverse of the 32-bit fields above.
    if (zip64) r.u16(kZip64ExtraId).u16(16).u64(entry.size).u64(entry.compressed);
    return r.text();
}

std::string centralHeader(const Entry& entry) {
    const bool bigSizes = needsZip64Sizes(entry);
    const bool bigOffset = entry.offset >= kMax32;
    // Holds only the values whose 32-bit fields carry the marker, in this order, since a reader
    // takes them by position. A small member at offset 5 GiB gets just the offset: 8 bytes here,
    // 12 with id and length.
    Record extra;
    if (bigSizes) extra.u64(entry.size).u64(entry.compressed);
    if (bigOffset) extra.u64(entry.offset);
    const auto extraSize = static_cast<uint16_t>(extra.text().size());
    Record r;
    r.u32(kCentralHeaderSignature)
        .u16(kVersionMadeBy)
        .u16(bigSizes || bigOffset ? kVersionZip64
             : entry.stored        ? kVersionStored
                                   : kVersionDeflate)
        .u16(kFlags)
        .u16(entry.stored ? kMethodStored : kMethodDeflate)
        .u16(kDosTime)
        .u16(kDosDate)
        .u32(entry.crc)
        .u32(bigSizes ? kMax32 : static_cast<uint32_t>(entry.compressed))
        .u32(bigSizes ? kMax32 : static_cast<uint32_t>(entry.size))
        .u16(static_cast<uint16_t>(entry.name.size()))
        .u16(extraSize == 0 ? 0 : extraSize + 4)
        .u16(0)  // comment length
        .u16(0)  // disk number
        .u16(0)  // internal attributes
        .u32(0)  // external attributes
        .u32(field32(entry.offset))
        .bytes(entry.name);
    if (extraSize > 0) r.u16(kZip64ExtraId).u16(extraSize).bytes(extra.text());
    return r.text();
}

std::string endRecords(uint64_t count, uint64_t directorySize, uint64_t directoryOffset) {
    Record r;
    // The count has a lower limit than the others: 65,535 members already need the ZIP64 records.
    if (count >= kMax16 || directorySize >= kMax32 || directoryOffset >= kMax32) {
        // The ZIP64 end record directly follows the directory, so a directory of 300 bytes at 5000
        // puts it at 5300. The caller must write the returned bytes exactly there for the locator
        // to be right.
        const uint64_t zip64End = directoryOffset + directorySize;
        r.u32(kZip64EndSignature)
            .u64(kZip64EndRecordSize)
            .u16(kVersionZip64)  // made by
            .u16(kVersionZip64)  // needed
            .u32(0)              // this disk
            .u32(0)              // the disk of the central directory
            .u64(count)          // on this disk
            .u64(count)
            .u64(directorySize)
            .u64(directoryOffset);
        r.u32(kZip64LocatorSignature)
            .u32(0)  // the disk of the ZIP64 end record
            .u64(zip64End)
            .u32(1);  // disks
    }
    // Written in both cases, and last, because readers search for it from the end of the file.
    // Values that fit are kept here even when the ZIP64 records precede it.
    r.u32(kEndSignature)
        .u16(0)  // this disk
        .u16(0)  // the disk of the central directory
        .u16(field16(count))
        .u16(field16(count))
        .u32(field32(directorySize))
        .u32(field32(directoryOffset))
        .u16(0);  // comment length
    return r.text();
}

}  // namespace writers::zip
