#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace test_support {

// The command line (arguments separated by NUL) of a running process that mentions text;
// empty when none does.
inline std::string commandLineMentioning(const std::string& text) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), {}};
        if (line.find(text) != std::string::npos) return line;
    }
    return {};
}

// Whether a running process mentions text on its command line.
inline bool processMentions(const std::string& text) {
    return !commandLineMentioning(text).empty();
}

}  // namespace test_support
