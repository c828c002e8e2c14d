#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zip_records.h"

namespace writers {

class TempFile;

// Writes a zip archive member by member, in one pass, deflating each member. The sizes and CRC of
// a member are written into its local header once the member ends (no data descriptors); every
// member carries the date 1980-01-01 00:00. The archive is plain zip while it stays under 4 GiB;
// a member whose sizes, or a local header whose offset, pass 0xFFFFFFFF gets ZIP64 fields, and the
// ZIP64 end records follow the central directory only when the end record cannot hold it.
//
// A streamed part is cut into blocks that worker threads deflate while the caller goes on
// producing; the blocks form a single deflate stream. Every write is checked: a failed write
// throws the save failure of the TempFile (at the call after the failure when a worker met it),
// and the target is left as it was. The archive is the whole file: nothing else writes to the
// TempFile while the ZipWriter does.
class ZipWriter {
  public:
    // Measured on the benchmark workbook (bench/writers/deflate_levels.py): level 2 takes about
    // 0.7 times the processor time of level 3 for a file 1.03 times as large (1.15 times the
    // size level 6 gives), the least time by size of levels 1 to 3.
    static constexpr int kDefaultLevel = 2;
    // Deflating takes several times longer than producing the XML: two workers.
    static constexpr int kDefaultWorkers = 2;
    static constexpr size_t kDefaultBlockSize = 256 * 1024;

    // workers: threads that deflate streamed parts; 0 deflates in the caller's thread.
    // blockSize: the bytes of a streamed part deflated at a time.
    explicit ZipWriter(TempFile& out, int level = kDefaultLevel, int workers = kDefaultWorkers,
                       size_t blockSize = kDefaultBlockSize);
    ~ZipWriter();  // joins the workers; never throws
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void addPart(std::string_view name, std::string_view data);  // a small part, whole
    void beginPart(std::string_view name);                       // a streamed part
    void write(std::string_view bytes);                          // appends to the open part
    void endPart();
    void finish();  // central directory (+ ZIP64 end records only when needed)
    // A small part kept as it is, for a member a reader looks at in place (a package's type).
    void addStoredPart(std::string_view name, std::string_view data);

    // Bytes written to the archive so far.
    uint64_t size() const { return offset_; }

  private:
    class Pipeline;

    void submit(bool last);
    void makeRoomForZip64(const zip::Entry& entry);

    TempFile& out_;
    std::vector<zip::Entry> entries_;
    std::string pending_;
    size_t blockSize_;
    uint64_t offset_ = 0;
    bool open_ = false;
    std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace writers
