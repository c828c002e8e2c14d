/*
 * Runs a Calc process for the tests, with a temporary profile and a named pipe of its own.
 * Construction launches it and waits until the pipe accepts connections; a failed start is noted
 * in failure_ and not thrown. Stopping kills the process and then deletes the profile. One shared
 * instance can serve many tests.
 */
#include "calc_fixture.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace test_support {

namespace {

const char* const kProgram = "/usr/lib/libreoffice/program/soffice.bin";
// LibreOffice asks to be started again once it has set up a new profile.
constexpr int kRestartRequested = 81;
// The message at the end of start() states this limit too; change both together.
constexpr auto kStartLimit = std::chrono::seconds(90);

std::unique_ptr<CalcProcess>& sharedCalc() {
    static std::unique_ptr<CalcProcess> calc;
    return calc;
}

// Whether something accepts on the Unix socket behind a UNO pipe of this name.
bool accepting(const std::string& pipeName) {
    // For user 1000 and pipe "p" this is /tmp/OSL_PIPE_1000_p.
    const std::string path = "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_" + pipeName;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

CalcProcess::CalcProcess() {
    start();
}

CalcProcess::~CalcProcess() {
    stop();
}

CalcProcess& CalcProcess::shared() {
    std::unique_ptr<CalcProcess>& calc = sharedCalc();
    // kill() leaves pid_ at -1, so an instance whose process was killed is replaced if running()
    // still holds. The new one starts before the old one is destroyed.
    if (!calc || (calc->running() && calc->pid_ < 0)) calc = std::make_unique<CalcProcess>();
    return *calc;
}

void CalcProcess::stopShared() {
    sharedCalc().reset();
}

void CalcProcess::launch() {
    std::vector<std::string> args = {kProgram,
                                     "--calc",
                                     "--headless",
                                     "--norestore",
                                     "--nologo",
                                     "--nodefault",
                                     "-env:UserInstallation=file://" + profile_,
                                     "--accept=" + connection_ + ";urp;"};
    // The pointers lead into args, which must not change from here on. They are built before the
    // fork, so the child allocates nothing.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Dies with the test program, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have ended before prctl took effect, and then no signal would come.
        if (getppid() != parent) _exit(1);
        // A group of its own lets kill() reach the processes soffice starts as well.
        setpgid(0, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

void CalcProcess::start() {
    if (access(kProgram, X_OK) != 0) {
        failure_ = std::string(kProgram) + " is not installed (apt-get install libreoffice-calc)";
        return;
    }
    std::string folder = std::filesystem::temp_directory_path() / "exceldatos-test-calc-XXXXXX";
    if (!mkdtemp(folder.data())) {
        failure_ = "cannot create a profile folder";
        return;
    }
    profile_ = folder;
    static int counter = 0;
    pipeName_ = "exceldatos-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    connection_ = "pipe,name=" + pipeName_;
    launch();
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Launched again with the same profile and pipe; the deadline is not extended.
            if (WIFEXITED(status) && WEXITSTATUS(status) == kRestartRequested) {
                launch();
                continue;
            }
            // Already reaped, so stop() must not signal this number, which may by now belong to
            // another process.
            pid_ = -1;
            failure_ = "soffice ended as it started, with status " + std::to_string(status);
            stop();
            return;
        }
        if (accepting(pipeName_)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    failure_ = "Calc did not accept connections within 90 s";
    stop();
}

void CalcProcess::kill() {
    // With -1, the calls below would signal process 1 and every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    // Waits for the end, so that the profile is no longer in use when stop() deletes it.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void CalcProcess::stop() {
    kill();
    if (!profile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
        profile_.clear();
    }
}

}  // namespace test_support
