#include "temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "automation/translation.h"
#include "save_failure.h"

namespace writers {

namespace {

constexpr std::string_view kPrefix = ".~exceldatos-";
constexpr size_t kUniqueLength = 6;  // the letters mkstemp puts in place of "XXXXXX"
constexpr int kCreateAttempts = 8;

// The folder of a path, with its trailing slash; "" for the current folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The folder of a path as a user knows it.
std::string folderName(const std::string& path) {
    const std::string folder = folderOf(path);
    if (folder.size() > 1) return folder.substr(0, folder.size() - 1);
    if (!folder.empty()) return folder;
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? buffer.data() : ".";
}

mode_t defaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Takes a lock on the open file without waiting; false when another open file holds one.
// Locks of open files (not of processes) stay while a library opens and closes the same path.
bool lock(int fd, short type) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &request) == 0;
}

// True when path still names the file open as fd.
bool namesOpenFile(const std::string& path, int fd) {
    struct stat named {
    }, open{};
    return stat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void removeIfAbandoned(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && lock(fd, F_RDLCK) &&
        namesOpenFile(path, fd)) {
        unlink(path.c_str());
    }
    close(fd);
}

// Removes the temporary files of saves that were killed before they finished.
void removeAbandonedFiles(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (isTempFileName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) removeIfAbandoned(folder + name);
}

// The files of the saves under way, for abandonSaves().
std::mutex& openFilesLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<std::string>& openFiles() {
    static std::unordered_set<std::string> paths;
    return paths;
}

}  // namespace

void abandonSaves() {
    openFilesLock().lock();  // kept: no save may finish or begin any more
    for (const std::string& path : openFiles()) unlink(path.c_str());
    openFiles().clear();
}

bool isTempFileName(std::string_view name) {
    if (name.size() != kPrefix.size() + kUniqueLength || !name.starts_with(kPrefix)) return false;
    for (char c : name.substr(kPrefix.size())) {
        const bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

TempFile::TempFile(const std::string& target) : target_(target) {
    removeAbandonedFiles(folderOf(target));
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (create()) return;
    }
    fail(EEXIST);
}

// Creates and locks a new file. Another save may remove it between the two steps, taking it
// for abandoned: false then, and the file is made again.
bool TempFile::create() {
    std::string pattern = folderOf(target_) + std::string(kPrefix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) fail(errno);
    if (lock(fd, F_WRLCK) && namesOpenFile(name.data(), fd)) {
        fd_ = fd;
        path_ = name.data();
        const std::lock_guard<std::mutex> guard(openFilesLock());
        openFiles().insert(path_);
        return true;
    }
    close(fd);
    return false;
}

TempFile::~TempFile() {
    if (fd_ < 0) return;
    {
        const std::lock_guard<std::mutex> guard(openFilesLock());
        if (!committed_) unlink(path_.c_str());
        openFiles().erase(path_);
    }
    close(fd_);
}

void TempFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write that takes no byte has met the end of the space it may use.
        if (written <= 0) fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void TempFile::writeAt(uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += static_cast<uint64_t>(written);
    }
}

void TempFile::commit() {
    if (fsync(fd_) != 0) fail(errno);
    struct stat existing {};
    const mode_t mode =
        stat(target_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : defaultFileMode();
    if (fchmod(fd_, mode) != 0) fail(errno);
    const std::lock_guard<std::mutex> guard(openFilesLock());
    if (std::rename(path_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;
    openFiles().erase(path_);
}

void TempFile::fail(int error) const {
    if (error == EACCES || error == EPERM || error == EROFS) {
        throwSaveFailure(
            target_, automation::arg(EXCELDATOS_TR("writers", "the folder '%1' is not writable."),
                                     {folderName(target_)}));
    }
    throwSaveFailure(target_, systemReason(error));
}

}  // namespace writers
