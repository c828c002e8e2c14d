#pragma once

#include <string>

namespace spreadsheet {

// A uniquely named empty file beside a target, for writers that open the path themselves. It is
// removed on destruction unless commit() has renamed it over the target.
class TempPath {
  public:
    explicit TempPath(const std::string& target);
    ~TempPath();
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;

    const std::string& path() const { return path_; }
    // Gives the file the target's permissions (or the default ones) and renames it over the
    // target. Throws the save failure when the rename fails.
    void commit();

  private:
    std::string target_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace spreadsheet
