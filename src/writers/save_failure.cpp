/*
 * Words the error of a failed save: throwSaveFailure() joins file name and reason in one
 * translated message, and systemReason() turns an errno value into such a reason.
 */
#include "save_failure.h"

#include <cerrno>
#include <cstring>

#include "automation/translation.h"
#include "writers/write_error.h"

namespace writers {

void throwSaveFailure(const std::string& fileName, const std::string& reason) {
    throw WriteError(automation::arg(
        EXCELDATOS_TR("writers", "Cannot save the workbook as '%1': %2"), {fileName, reason}));
}

std::string systemReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return EXCELDATOS_TR("writers", "the folder does not exist.");
        case EACCES:
        case EPERM:
        case EROFS:
            return EXCELDATOS_TR("writers", "permission denied.");
        case ENOSPC:
        case EFBIG:
        // An exceeded quota or file size limit is reported like a full disk.
        case EDQUOT:
            return EXCELDATOS_TR("writers", "the disk is full.");
        default:
            // strerror() gives no closing full stop.
            return std::string(std::strerror(error)) + ".";
    }
}

}  // namespace writers
