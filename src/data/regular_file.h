#pragma once

#include <string>

namespace data {

// Opens path with flags (O_CLOEXEC added) only when it is a regular file, so that a FIFO, a
// device or a directory is never waited on or read. Returns the descriptor; -1 with errno set
// when the file can't be opened; throws DatabaseError "<what> <path> can't be opened: it is not
// a regular file." when it is something else.
int openRegular(const std::string& path, int flags, const std::string& what);

// Whether path names something other than a regular file (a missing path is not).
bool existsButIsNotRegular(const std::string& path);

}  // namespace data
