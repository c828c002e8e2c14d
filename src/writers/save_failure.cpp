#include "save_failure.h"

#include <cerrno>
#include <cstring>

#include "writers/write_error.h"

namespace writers {

void throwSaveFailure(const std::string& fileName, const std::string& reason) {
    throw WriteError("Cannot save the workbook as '" + fileName + "': " + reason);
}

std::string systemReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "the folder does not exist.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "permission denied.";
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return "the disk is full.";
        default:
            return std::string(std::strerror(error)) + ".";
    }
}

}  // namespace writers
