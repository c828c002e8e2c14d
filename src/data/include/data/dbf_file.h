#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbf_layout.h"

namespace data {

// A window of consecutive records read in one go, so that walking the table reads the file in
// large blocks rather than record by record.
struct RecordBlock {
    int64_t first = -1;  // physical index of the first record held
    int64_t count = 0;
    std::vector<char> bytes;
};

// An open dBase file: its layout, the map from visible to physical records (deleted records are
// skipped), reads through record blocks and in-place writes.
class DbfFile {
  public:
    // Opens path, for writing too unless readOnly or the file refuses it; throws DatabaseError
    // when it can't be opened or is not a regular file.
    DbfFile(const std::string& path, bool readOnly);
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::string& path() const { return path_; }
    const DbfLayout& layout() const { return layout_; }
    bool writable() const { return writable_; }
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    int64_t visibleCount() const {
        return layout_.storedRecords - static_cast<int64_t>(gaps_.size());
    }
    // The physical index (0-based) of the visible record recNo (1-based).
    int64_t physical(int64_t recNo) const;
    // The bytes of a physical record, deletion flag first, read through block.
    const char* record(int64_t phys, RecordBlock& block) const;

    // Writes a whole record (flag included) over a physical record; throws on failure.
    void rewrite(int64_t phys, std::string_view bytes);
    // Adds a record at the end, moves the end marker and updates the header's count and date.
    void append(std::string_view bytes);
    void markDeleted(int64_t phys);
    // Reads the header and the deletion flags again; the names need decoding again after it.
    void reload();
    // Gives the fields their names in UTF-8, decoded with the table's code page.
    void decodeNames(const CodePage& cp);

  private:
    void load();
    void scanDeleted();
    void noteUncounted();
    int64_t countUncounted() const;
    void readExactly(int64_t offset, char* buf, size_t n) const;
    void writeExactly(int64_t offset, const char* buf, size_t n);
    void touchHeader(int64_t count);
    void undoAppend(int64_t at, int64_t oldSize, const std::string& oldTail,
                    const std::string& oldHeader);
    int64_t fileSize() const;
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    int fd_ = -1;
    bool writable_ = false;
    std::string readOnlyReason_;
    DbfLayout layout_;
    // For the i-th deleted record at physical index d: d - i, the visible records before it.
    std::vector<int64_t> gaps_;
};

}  // namespace data
