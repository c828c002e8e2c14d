#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "providers/providers.h"

namespace providers {
namespace {

namespace fs = std::filesystem;

fs::path program() {
    std::error_code ec;
    return fs::canonical("/proc/self/exe", ec);
}

bool inBuildFolder(const fs::path& exe) {
    std::error_code ec;
    const fs::path build = fs::canonical(EXCELDATOS_BUILD_DIR, ec);
    if (ec || exe.empty()) return false;
    const auto [end, ignored] = std::mismatch(build.begin(), build.end(), exe.begin(), exe.end());
    return end == build.end();
}

// The shared library this code is part of, when it is not linked into the program: a program
// embedding libexceldatos finds the plugin in the folder beside the library.
fs::path library() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&pluginFolder), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const fs::path path = fs::canonical(info.dli_fname, ec);
    return path == program() ? fs::path() : path;
}

}  // namespace

std::string pluginFolder() {
    if (const char* dir = std::getenv("EXCELDATOS_PLUGIN_DIR"); dir && *dir) return dir;
    const fs::path exe = program();
    if (inBuildFolder(exe)) return EXCELDATOS_PLUGIN_BUILD_DIR;
    // An installed program, moved with its prefix or not.
    std::error_code ec;
    const fs::path beside = (exe.parent_path() / EXCELDATOS_PLUGIN_FROM_BIN).lexically_normal();
    if (!exe.empty() && fs::is_directory(beside, ec)) return beside.string();
    const fs::path lib = library();
    if (!lib.empty() && fs::is_directory(lib.parent_path() / "exceldatos", ec))
        return (lib.parent_path() / "exceldatos").string();
    return EXCELDATOS_PLUGIN_INSTALL_DIR;
}

}  // namespace providers
