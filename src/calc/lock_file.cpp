#include "lock_file.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "started_calc.h"

namespace calc {

namespace {

// The fields of a lock: separated by ',', ended by ';', with '\' escaping those and itself.
std::vector<std::string> lockFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < text.size() && text[i] != ';'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            fields.back() += text[++i];
        else if (text[i] == ',')
            fields.emplace_back();
        else
            fields.back() += text[i];
    }
    return fields;
}

std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Whether a running process has `text` on its command line.
bool anyProcessMentions(const std::string& text) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), {}};
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

LockFile::LockFile(const std::filesystem::path& file)
    : path_(file.parent_path() / (".~lock." + file.filename().string() + "#")) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    exists_ = true;
    const std::vector<std::string> fields =
        lockFields({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    user_ = field(1);
    host_ = field(2);
    since_ = field(3);
    profile_ = field(4);
}

bool LockFile::leftByOurDeadCalc() const {
    if (!profile_.starts_with("file://") || host_ != hostName()) return false;
    std::string folder = profile_;
    while (folder.ends_with('/')) folder.pop_back();
    folder = folder.substr(folder.rfind('/') + 1);
    // The folder's random part is unique: a Calc still using it has it on its command line.
    return folder.starts_with(kProfilePrefix) && !anyProcessMentions(folder);
}

std::string LockFile::holder() const {
    return "user '" + user_ + "' on host '" + host_ + "', since " + since_ + ", profile " +
           profile_;
}

}  // namespace calc
