#include "started_calc.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "calc/connection.h"

#include "automation/translation.h"
#include "calc/calc.h"
#include "session.h"
#include "surface/rules.h"

namespace calc {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
// LibreOffice asks to be started again after it has set up a new profile.
constexpr int kRestartRequested = 81;

constexpr const char* kProgramFolder = "/usr/lib/libreoffice/program";

std::string program() {
    const std::string installed = std::string(kProgramFolder) + "/soffice.bin";
    return access(installed.c_str(), X_OK) == 0 ? installed : "soffice";
}

// Whether this process has a display (DISPLAY or WAYLAND_DISPLAY set).
bool displayPresent() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// Whether LibreOffice has a user interface to show windows with: one of its VCL plugins
// (libvclplug_gtk3lo.so, libvclplug_kf5lo.so...). The headless LibreOffice has none, and aborts
// when asked to show a window.
bool uiPluginInstalled() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(kProgramFolder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libvclplug_") && name.ends_with("lo.so")) return true;
    }
    return false;
}

// The inodes of the sockets a process holds open.
std::set<std::string> socketInodes(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code ignored;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, ignored)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), ignored).string();
        if (target.starts_with("socket:[") && target.ends_with("]"))
            inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

// A pipe name of our own: the configured one may be taken by the user's Calc.
std::string privateConnection() {
    static std::atomic<int> counter{0};
    std::string base = defaultConnection();
    return base + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

void StartedCalc::launch() {
    std::vector<std::string> args = {program(),
                                     "--calc",
                                     "--norestore",
                                     "--nologo",
                                     "--nodefault",
                                     "-env:UserInstallation=file://" + profile_,
                                     "--accept=" + connection_ + ";urp;"};
    if (headless_) args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its temporary files go into its own folder, which goes with it.
    const std::string temporary = profile_ + "/tmp";
    mkdir(temporary.c_str(), 0700);
    std::string tmpdir = "TMPDIR=" + temporary;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("TMPDIR=")) env.push_back(*e);
    env.push_back(tmpdir.data());
    env.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        surface::fail(EXCELDATOS_TR("calc", "Cannot start LibreOffice Calc: fork failed"));
    if (pid_ == 0) {
        setpgid(0, 0);  // its own group, so that ending it ends what it started
        execvpe(argv[0], argv.data(), env.data());
        _exit(127);
    }
}

bool StartedCalc::exited(int* status) {
    return waitpid(pid_, status, WNOHANG) == pid_;
}

std::unique_ptr<StartedCalc> StartedCalc::start(std::shared_ptr<Session>& session) {
    std::unique_ptr<StartedCalc> calc(new StartedCalc());
    std::string folder =
        (std::filesystem::temp_directory_path() / (std::string(kProfilePrefix) + "XXXXXX"));
    if (!mkdtemp(folder.data()))
        surface::fail(EXCELDATOS_TR("calc", "Cannot create a profile folder for LibreOffice Calc"));
    calc->profile_ = folder;
    calc->connection_ = privateConnection();
    calc->headless_ = !displayPresent() || !uiPluginInstalled();
    calc->launch();
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    std::string why;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (calc->exited(&status)) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == kRestartRequested) {
                calc->launch();
                continue;
            }
            calc->pid_ = -1;
            calc->end(0);
            surface::fail(
                "LibreOffice Calc (" + program() + ") ended as it started, with status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        }
        try {
            session = Session::connect(calc->connection_);
            calc->notePipes();
            return calc;
        } catch (const automation::AutomationError& e) {
            why = e.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    calc->end(0);
    surface::fail(automation::arg(
        EXCELDATOS_TR("calc", "LibreOffice Calc did not answer within 30 s of its start: %1"),
        {why}));
}

// The pipes the process listens on, from the kernel's table of Unix sockets.
void StartedCalc::notePipes() {
    const std::set<std::string> inodes = socketInodes(pid_);
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string field, inode, path;
        for (int i = 0; i < 6; ++i) fields >> field;
        fields >> inode >> path;
        // Only LibreOffice's own pipes ("/tmp/OSL_PIPE_<uid>_<name>") are ever removed.
        if (inodes.count(inode) && path.starts_with("/") &&
            std::filesystem::path(path).filename().string().starts_with("OSL_PIPE_"))
            pipes_.push_back(path);
    }
}

bool StartedCalc::alive(int graceMs) {
    if (pid_ <= 0) return false;
    int status = 0;
    for (int waited = 0; !exited(&status); waited += 50) {
        if (waited >= graceMs) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    end(0);
    return false;
}

bool StartedCalc::leaveRunning() {
    if (!alive()) return false;
    pid_ = -1;
    profile_.clear();
    pipes_.clear();
    return true;
}

void StartedCalc::end(int graceMs) {
    if (pid_ > 0) {
        int status = 0;
        for (int waited = 0; waited < graceMs && !exited(&status); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        kill(-pid_, SIGKILL);  // anything left in its group
        pid_ = -1;
    }
    // What is left of Calc's process group may still write into the profile for a moment.
    for (int i = 0; i < 20 && !profile_.empty(); ++i) {
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
        if (!std::filesystem::exists(profile_, ignored)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    profile_.clear();
    for (const std::string& pipe : pipes_) unlink(pipe.c_str());
    pipes_.clear();
}

StartedCalc::~StartedCalc() {
    end(0);
}

}  // namespace calc
