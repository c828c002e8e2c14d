/*
 * Turns a memo's block number into its bytes. The constructor measures the file and takes the
 * block size from the header; read then multiplies the two into an offset and follows the FoxPro
 * or the dBase layout. Disk reads go through readAt, which refuses a range outside the size
 * measured at opening. Only opening throws: a damaged memo gives nullopt.
 */
#include "data/memo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "automation/translation.h"
#include "data/dataset.h"
#include "regular_file.h"

namespace data {

namespace {

// The top byte is widened before the shift, since as an int it could reach the sign bit. 00 00 01
// 02 gives 258.
uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr int64_t kMaxMemo = 64 * 1024 * 1024;  // a larger length is damage, not text

}  // namespace

MemoFile::MemoFile(const std::string& path, bool foxpro) : path_(path), foxpro_(foxpro) {
    fd_ = openRegular(path, O_RDONLY, EXCELDATOS_TR("data", "The memo file"));
    if (fd_ < 0)
        throw DatabaseError(
            automation::arg(EXCELDATOS_TR("data", "The memo file %1 can't be opened."), {path}));
    struct stat st {};
    fstat(fd_, &st);
    size_ = st.st_size;
    unsigned char h[32];
    // Needs size_, set just above: a file under 32 bytes fails here.
    if (!readAt(0, h, sizeof h)) {
        ::close(fd_);
        // The destructor doesn't run when a constructor throws, so the descriptor is closed here.
        fd_ = -1;
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "The memo file %1 is damaged: its header is incomplete."),
            {path}));
    }
    if (foxpro) {
        blockSize_ = (h[6] << 8) | h[7];
        // A zero size would make read divide by zero.
        if (blockSize_ == 0) blockSize_ = 64;
    } else {
        // Little-endian, unlike FoxPro's. 1024 is accepted; 0 or 100 falls back to 512.
        int64_t dbase4 = h[20] | (h[21] << 8);
        blockSize_ = dbase4 >= 32 && dbase4 % 32 == 0 ? dbase4 : 512;
    }
}

MemoFile::~MemoFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool MemoFile::readAt(int64_t offset, void* buf, size_t n) const {
    if (offset < 0 || offset + static_cast<int64_t>(n) > size_) return false;
    auto* p = static_cast<char*>(buf);
    // pread may return less than asked, so it repeats until all n bytes are in; an early end or an
    // error fails the whole read.
    while (n > 0) {
        ssize_t got = ::pread(fd_, p, n, offset);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

std::optional<std::string> MemoFile::read(int64_t block) const {
    // Dividing the size, not multiplying the block, keeps a huge block number from overflowing.
    // Block 0 is the file's header.
    if (block <= 0 || block > size_ / blockSize_) return std::nullopt;
    int64_t offset = block * blockSize_;
    return foxpro_ ? readFox(offset) : readDbase(offset);
}

// FoxPro: a big-endian type and length, then the data.
std::optional<std::string> MemoFile::readFox(int64_t offset) const {
    unsigned char h[8];
    if (!readAt(offset, h, sizeof h)) return std::nullopt;
    int64_t len = be32(h + 4);
    // Checked before the string is allocated.
    if (len > kMaxMemo) return std::nullopt;
    std::string s(static_cast<size_t>(len), '\0');
    if (!readAt(offset + 8, s.data(), s.size())) return std::nullopt;
    return s;
}

// dBase IV blocks start with FF FF 08 00 and a length that counts those 8 bytes; dBase III text
// runs up to a 0x1A.
std::optional<std::string> MemoFile::readDbase(int64_t offset) const {
    unsigned char h[8];
    if (readAt(offset, h, sizeof h) && h[0] == 0xFF && h[1] == 0xFF && h[2] == 0x08 && h[3] == 0) {
        // A stored length of 12 means 4 bytes of text; below 8 is damage.
        int64_t len = static_cast<int64_t>(le32(h + 4)) - 8;
        if (len < 0 || len > kMaxMemo) return std::nullopt;
        std::string s(static_cast<size_t>(len), '\0');
        if (!readAt(offset + 8, s.data(), s.size())) return std::nullopt;
        return s;
    }
    std::string s;
    char buf[512];
    while (offset < size_ && static_cast<int64_t>(s.size()) < kMaxMemo) {
        size_t n = static_cast<size_t>(std::min<int64_t>(sizeof buf, size_ - offset));
        if (!readAt(offset, buf, n)) return std::nullopt;
        const void* end = std::memchr(buf, 0x1A, n);
        if (end) {
            s.append(buf, static_cast<const char*>(end) - buf);
            return s;
        }
        s.append(buf, n);
        offset += static_cast<int64_t>(n);
    }
    // Without an end mark, the text runs to the end of the file or the size limit.
    return s;
}

}  // namespace data
