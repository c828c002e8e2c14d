#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "automation/translation.h"
#include "data/dataset.h"

namespace data {

namespace {

[[noreturn]] void notRegular(const std::string& path, const std::string& what) {
    throw DatabaseError(automation::arg(
        EXCELDATOS_TR("data", "%1 %2 can't be opened: it is not a regular file."), {what, path}));
}

}  // namespace

bool existsButIsNotRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

int openRegular(const std::string& path, int flags, const std::string& what) {
    // Checked before opening, as opening a FIFO or some devices blocks or has effects; checked
    // again on the descriptor in case the name changed in between.
    if (existsButIsNotRegular(path)) notRegular(path, what);
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notRegular(path, what);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace data
