#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace writers {

// The file a save writes: beside its target, under a name of ours (".~exceldatos-" and six
// letters or digits), locked for as long as it is open. A file of that name that no process
// holds locked was left by a save that was killed; making a TempFile removes those in its
// folder. The file is removed on destruction unless commit() has renamed it over the target.
class TempFile {
  public:
    explicit TempFile(const std::string& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    int handle() const { return fd_; }

    // Writes all of bytes; throws the save failure naming the target and the reason.
    void write(std::string_view bytes);
    // Writes all of bytes at offset, leaving the position of write() where it was; throws as
    // write() does.
    void writeAt(uint64_t offset, std::string_view bytes);
    // Flushes the file to the disk, gives it the target's permissions (or the default ones) and
    // renames it over the target. Throws the save failure when a step fails.
    void commit();
    // Throws the save failure of the target for a system error number.
    [[noreturn]] void fail(int error) const;

  private:
    bool create();

    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

// True for a name a TempFile may take.
bool isTempFileName(std::string_view name);

}  // namespace writers
