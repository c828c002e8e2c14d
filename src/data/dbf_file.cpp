/*
 * Reads and writes the records of a dBase table through a file descriptor. load parses the header
 * into layout_, withdraws write access when the record counts disagree with the file, and scans
 * the deletion flags into gaps_. Callers turn a visible record number into a place in the file
 * with physical, and fetch the bytes with record, which reads whole blocks. Writes go straight to
 * the file, update the header's date and count, and are synced before the counts or gaps_ in
 * memory change.
 */
#include "data/dbf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "automation/translation.h"
#include "regular_file.h"

namespace data {

namespace {

constexpr size_t kBlockBytes = 256 * 1024;
constexpr size_t kMaxHeader = 65535;

int openFile(const std::string& path, int flags) {
    return openRegular(path, flags, EXCELDATOS_TR("data", "The table"));
}

}  // namespace

DbfFile::DbfFile(const std::string& path, bool readOnly) : path_(path) {
    // Tries to open for writing first and falls back to reading, so a table on a read-only medium
    // can still be viewed; readOnlyReason_ keeps the explanation.
    if (!readOnly) fd_ = openFile(path, O_RDWR);
    writable_ = fd_ >= 0;
    if (fd_ < 0) {
        fd_ = openFile(path, O_RDONLY);
        readOnlyReason_ = readOnly ? EXCELDATOS_TR_NOOP("data", "it was opened read-only")
                                   : EXCELDATOS_TR_NOOP("data", "the file can't be written");
    }
    if (fd_ < 0)
        throw DatabaseError(
            automation::arg(EXCELDATOS_TR("data", "The table %1 can't be opened: %2."),
                            {path, std::strerror(errno)}));
    // The destructor doesn't run for an object whose constructor throws, so the descriptor has to
    // be closed here.
    try {
        load();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

DbfFile::~DbfFile() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t DbfFile::fileSize() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) fail(EXCELDATOS_TR("data", "its size can't be read"));
    return st.st_size;
}

void DbfFile::fail(const std::string& what) const {
    throw DatabaseError(
        automation::arg(EXCELDATOS_TR("data", "The table %1 can't be used: %2 (%3)."),
                        {path_, what, std::strerror(errno)}));
}

// Loops because pread may return fewer bytes than asked for. If 60 of 100 bytes at 1000 arrive,
// the next round asks for 40 at 1060.
void DbfFile::readExactly(int64_t offset, char* buf, size_t n) const {
    while (n > 0) {
        ssize_t got = ::pread(fd_, buf, n, offset);
        if (got < 0 && errno == EINTR) continue;
        // End of file sets no errno, so this case has its own message. offset + n is the end of
        // the requested range and stays the same in each round.
        if (got == 0)
            throw DatabaseError(automation::arg(
                EXCELDATOS_TR("data",
                              "The table %1 changed or was cut short while being read: "
                              "it ends before byte %2."),
                {path_, std::to_string(offset + static_cast<int64_t>(n))}));
        if (got < 0)
            fail(automation::arg(EXCELDATOS_TR("data", "reading at byte %1 failed"),
                                 {std::to_string(offset)}));
        buf += got;
        n -= static_cast<size_t>(got);
        offset += got;
    }
}

void DbfFile::writeExactly(int64_t offset, const char* buf, size_t n) {
    while (n > 0) {
        ssize_t put = ::pwrite(fd_, buf, n, offset);
        if (put < 0 && errno == EINTR) continue;
        // A write that makes no progress counts as a failure; otherwise the loop would never end.
        if (put <= 0)
            fail(automation::arg(EXCELDATOS_TR("data", "writing at byte %1 failed"),
                                 {std::to_string(offset)}));
        buf += put;
        n -= static_cast<size_t>(put);
        offset += put;
    }
}

void DbfFile::load() {
    int64_t size = fileSize();
    // The header length is a 16-bit number, so kMaxHeader bytes are enough for the largest header.
    std::string head(static_cast<size_t>(std::min<int64_t>(size, kMaxHeader)), '\0');
    readExactly(0, head.data(), head.size());
    layout_ = DbfLayout::parse(head, size, path_);
    // With fewer records than claimed, an append would replace the claimed count with a smaller
    // one and hide the damage, so the table becomes read-only.
    if (writable_ && layout_.storedRecords != layout_.claimedRecords) {
        writable_ = false;
        readOnlyReason_ = EXCELDATOS_TR_NOOP(
            "data", "the file is damaged (it holds fewer records than its header claims)");
    }
    // Needs the counts from the new layout and can take writable_ away as well; a reason set above
    // is kept.
    noteUncounted();
    scanDeleted();
}

// Records past the header's count are not read, as dBase programs don't read them, but they are
// reported, and the table is not written to, as a new record would overwrite them.
void DbfFile::noteUncounted() {
    const int64_t extra = countUncounted();
    if (extra == 0) return;
    const char* text = extra == 1
                           ? EXCELDATOS_TR_NOOP("data",
                                                "The table %1 holds %2 complete record after the "
                                                "%3 its header counts; it is not read.")
                           : EXCELDATOS_TR_NOOP("data",
                                                "The table %1 holds %2 complete records after the "
                                                "%3 its header counts; they are not read.");
    layout_.warnings.push_back(
        automation::arg(automation::translate("data", text),
                        {path_, std::to_string(extra), std::to_string(layout_.claimedRecords)}));
    if (writable_) {
        writable_ = false;
        readOnlyReason_ =
            EXCELDATOS_TR_NOOP("data", "it holds records past the count in its header");
    }
}

// The complete records that follow the counted ones, each starting with a deletion flag.
int64_t DbfFile::countUncounted() const {
    const int64_t recLen = layout_.recordLength;
    const int64_t perBlock = std::max<int64_t>(1, kBlockBytes / recLen);
    std::vector<char> buf;
    int64_t extra = 0;
    // Starts just past the counted records and stops at the first one without a valid flag. With
    // 10 claimed, room for 13 and flags ' ', '*' and 0x1A, the result is 2. If the file is short
    // of its claim, the loop doesn't run.
    for (int64_t first = layout_.claimedRecords; first < layout_.roomForRecords;
         first += perBlock) {
        int64_t n = std::min(perBlock, layout_.roomForRecords - first);
        buf.resize(static_cast<size_t>(n * recLen));
        readExactly(layout_.headerLength + first * recLen, buf.data(), buf.size());
        for (int64_t i = 0; i < n; ++i, ++extra) {
            char flag = buf[static_cast<size_t>(i * recLen)];
            if (flag != ' ' && flag != '*') return extra;
        }
    }
    return extra;
}

void DbfFile::decodeNames(const CodePage& cp) {
    layout_.decodeNames(cp);
}

// Builds a new layout, so field names return to their undecoded form until decodeNames is called
// again. Write access can be lost here but isn't regained.
void DbfFile::reload() {
    load();
}

// Stores for each deleted record how many visible ones precede it: its physical index less the
// number of deleted ones before it. Physical records 2, 3 and 6 give gaps_ of 2, 2 and 4. The list
// never decreases, which the binary search in physical relies on.
void DbfFile::scanDeleted() {
    gaps_.clear();
    const int64_t recLen = layout_.recordLength;
    const int64_t perBlock = std::max<int64_t>(1, kBlockBytes / recLen);
    std::vector<char> buf(static_cast<size_t>(perBlock * recLen));
    for (int64_t first = 0; first < layout_.storedRecords; first += perBlock) {
        int64_t n = std::min(perBlock, layout_.storedRecords - first);
        readExactly(layout_.headerLength + first * recLen, buf.data(),
                    static_cast<size_t>(n * recLen));
        for (int64_t i = 0; i < n; ++i)
            if (buf[static_cast<size_t>(i * recLen)] == '*')
                gaps_.push_back(first + i - static_cast<int64_t>(gaps_.size()));
    }
}

// Maps a visible number, from 1, to a physical index, from 0, by adding the deleted records passed
// on the way. With gaps_ of 2, 2 and 4, record 3 has 2 visible ones before it, two entries are not
// above 2, and the result is 4. upper_bound is needed so that entries equal to 2 are skipped too.
int64_t DbfFile::physical(int64_t recNo) const {
    int64_t before = recNo - 1;
    auto skipped = std::upper_bound(gaps_.begin(), gaps_.end(), before) - gaps_.begin();
    return before + skipped;
}

// Returns a pointer into the caller's block, valid until the block is filled again. Writes to the
// file don't update a block that was filled earlier.
const char* DbfFile::record(int64_t phys, RecordBlock& block) const {
    const int64_t recLen = layout_.recordLength;
    if (phys >= block.first && phys < block.first + block.count)
        return block.bytes.data() + (phys - block.first) * recLen;
    const int64_t perBlock = std::max<int64_t>(1, kBlockBytes / recLen);
    int64_t first = phys;
    // Moving backwards, keep the records before this one in the block as well.
    if (block.first > phys) first = std::max<int64_t>(0, phys - perBlock + 1);
    int64_t n = std::min(perBlock, layout_.storedRecords - first);
    block.bytes.resize(static_cast<size_t>(n * recLen));
    block.first = -1;
    readExactly(layout_.headerLength + first * recLen, block.bytes.data(), block.bytes.size());
    block.first = first;
    block.count = n;
    return block.bytes.data() + (phys - first) * recLen;
}

// Writes bytes 1 to 7 in one go: year since 1900, month, day, then the count with its lowest byte
// first. A count of 1000 is stored as E8 03 00 00. The version byte at 0 is left alone.
void DbfFile::touchHeader(int64_t count) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    unsigned char h[7];
    h[0] = static_cast<unsigned char>(tm.tm_year % 256);
    h[1] = static_cast<unsigned char>(tm.tm_mon + 1);
    h[2] = static_cast<unsigned char>(tm.tm_mday);
    auto c = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i) h[3 + i] = static_cast<unsigned char>(c >> (8 * i));
    writeExactly(1, reinterpret_cast<const char*>(h), sizeof h);
}

// The bytes must be exactly one record long, deletion flag included, since their own length
// decides how much is overwritten.
void DbfFile::rewrite(int64_t phys, std::string_view bytes) {
    writeExactly(layout_.headerLength + phys * layout_.recordLength, bytes.data(), bytes.size());
    touchHeader(layout_.claimedRecords);
    if (::fdatasync(fd_) != 0) fail(EXCELDATOS_TR("data", "the record could not be saved"));
}

void DbfFile::append(std::string_view bytes) {
    if (layout_.storedRecords >= 0xFFFFFFFFLL)
        fail(EXCELDATOS_TR("data", "the table holds the most records it can"));
    int64_t at = layout_.headerLength + layout_.storedRecords * layout_.recordLength;
    // What the append changes, to put back when it fails part way (a full disk).
    const int64_t oldSize = fileSize();
    // One byte if the file goes on at the append position, none if it ends there; reading zero
    // bytes returns at once.
    std::string oldTail(static_cast<size_t>(std::clamp<int64_t>(oldSize - at, 0, 1)), '\0');
    readExactly(at, oldTail.data(), oldTail.size());
    std::string oldHeader(7, '\0');
    readExactly(1, oldHeader.data(), oldHeader.size());
    std::string out(bytes);
    // The dBase end-of-file marker, which the next append overwrites with its deletion flag.
    out.push_back('\x1A');
    try {
        writeExactly(at, out.data(), out.size());
        // The record is synced before the header counts it, so an interruption in between leaves
        // the old count and not a count that covers unwritten data.
        if (::fdatasync(fd_) != 0) fail(EXCELDATOS_TR("data", "the new record could not be saved"));
        touchHeader(layout_.storedRecords + 1);
        if (::fdatasync(fd_) != 0)
            fail(EXCELDATOS_TR("data", "the record count could not be saved"));
    } catch (...) {
        undoAppend(at, oldSize, oldTail, oldHeader);
        throw;
    }
    // Reached only after both syncs, so a failed append leaves the counts in memory as they were.
    layout_.storedRecords += 1;
    layout_.claimedRecords = layout_.storedRecords;
}

// Best effort: puts back the bytes an append overwrote and cuts the file to its old size. The
// writes fall inside the old file, so a full disk does not stop them.
void DbfFile::undoAppend(int64_t at, int64_t oldSize, const std::string& oldTail,
                         const std::string& oldHeader) {
    // The calls below may change errno, so the value from the failed append is put back at the
    // end.
    const int saved = errno;
    // The count goes back first, and each later step runs only if the one before succeeded. The
    // file is therefore not cut while its header may still count the new record.
    bool ok = ::pwrite(fd_, oldHeader.data(), oldHeader.size(), 1) ==
              static_cast<ssize_t>(oldHeader.size());
    ok = ok &&
         ::pwrite(fd_, oldTail.data(), oldTail.size(), at) == static_cast<ssize_t>(oldTail.size());
    ok = ok && ::ftruncate(fd_, oldSize) == 0;
    if (ok) ::fdatasync(fd_);
    errno = saved;
}

// Only sets the flag byte; the record keeps its place and the counts don't change. phys must be a
// record not yet deleted, or it would enter the list twice.
void DbfFile::markDeleted(int64_t phys) {
    writeExactly(layout_.headerLength + phys * layout_.recordLength, "*", 1);
    touchHeader(layout_.claimedRecords);
    if (::fdatasync(fd_) != 0) fail(EXCELDATOS_TR("data", "the deletion could not be saved"));
    // Insert phys among the deleted records, then renumber the visible counts after it.
    std::vector<int64_t> deleted;
    deleted.reserve(gaps_.size() + 1);
    // Adding the index turns each entry back into a physical one. With gaps_ of 2, 2 and 4, the
    // deleted records are 2, 3 and 6; adding 4 gives 2, 3, 4 and 6, and so new gaps_ of 2, 2, 2
    // and 3.
    for (size_t i = 0; i < gaps_.size(); ++i) deleted.push_back(gaps_[i] + static_cast<int64_t>(i));
    deleted.insert(std::lower_bound(deleted.begin(), deleted.end(), phys), phys);
    gaps_.clear();
    for (size_t i = 0; i < deleted.size(); ++i)
        gaps_.push_back(deleted[i] - static_cast<int64_t>(i));
}

}  // namespace data
