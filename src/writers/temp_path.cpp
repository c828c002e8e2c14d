/*
 * Makes an empty, uniquely named file in the target's own folder and later renames it over the
 * target, so the rename stays within one directory and replaces the target in one step. Until
 * commit() has succeeded, the destructor removes the file.
 */
#include "temp_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "save_failure.h"

namespace spreadsheet {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

mode_t defaultFileMode() {
    // umask() can be read only by setting it, so the mask is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TempPath::TempPath(const std::string& target) : target_(target) {
    std::string pattern = folderOf(target) + ".~exceldatos-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throwSaveFailure(target, systemReason(errno));
    close(fd);
    path_ = name.data();
}

TempPath::~TempPath() {
    if (!committed_) std::remove(path_.c_str());
}

void TempPath::commit() {
    struct stat existing {};
    const mode_t mode =
        stat(target_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : defaultFileMode();
    // mkstemp() creates the file for its owner alone, so the mode is set before the target's name
    // points to it.
    chmod(path_.c_str(), mode);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        throwSaveFailure(target_, systemReason(errno));
    }
    committed_ = true;
}

}  // namespace spreadsheet
