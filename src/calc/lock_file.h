#pragma once

#include <filesystem>
#include <string>

namespace calc {

// LibreOffice's lock file beside a document it has open, ".~lock.<name>#": who holds the
// document, and the profile of the LibreOffice holding it. LibreOffice refuses to store over a
// locked file.
class LockFile {
  public:
    // The lock of the document `file`, read when there is one.
    explicit LockFile(const std::filesystem::path& file);

    bool exists() const { return exists_; }
    const std::filesystem::path& path() const { return path_; }
    // Whether a Calc this provider started, now dead, left it: its private profile is named in
    // it and no process runs with that profile.
    bool leftByOurDeadCalc() const;
    // "user 'ana' on host 'pc1', since 17.12.2024 10:00, profile file:///..."
    std::string holder() const;

  private:
    std::filesystem::path path_;
    bool exists_ = false;
    std::string user_, host_, since_, profile_;
};

}  // namespace calc
