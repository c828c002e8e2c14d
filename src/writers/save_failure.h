#pragma once

#include <string>

namespace writers {

// Throws the WriteError for a save of fileName that failed for reason (a sentence).
[[noreturn]] void throwSaveFailure(const std::string& fileName, const std::string& reason);

// A sentence for a system error number (errno).
std::string systemReason(int error);

}  // namespace writers
