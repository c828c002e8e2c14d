#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace data {

// A memo file beside a dBase table: dBase III or IV ".dbt", or FoxPro ".fpt". Reads the bytes of
// one memo by its block number.
class MemoFile {
  public:
    // Opens path for reading; throws DatabaseError when it can't be opened, is not a regular file
    // or its header is short.
    MemoFile(const std::string& path, bool foxpro);
    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    const std::string& path() const { return path_; }
    // The bytes of the memo at block; nullopt when the block lies past the end of the file or its
    // length does.
    std::optional<std::string> read(int64_t block) const;

  private:
    bool readAt(int64_t offset, void* buf, size_t n) const;
    std::optional<std::string> readFox(int64_t offset) const;
    std::optional<std::string> readDbase(int64_t offset) const;

    std::string path_;
    int fd_ = -1;
    int64_t size_ = 0;
    int64_t blockSize_ = 512;
    bool foxpro_ = false;
};

}  // namespace data
