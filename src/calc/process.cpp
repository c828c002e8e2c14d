/*
 * Starts a LibreOffice Calc of its own, waits until it answers on its pipe, and takes it down
 * again together with its profile. `start` makes the profile folder, launches the process and
 * retries the connection until a deadline; `end`, which the destructor also calls, kills the
 * process group and removes the folder. pid_ and profile_ tell what is left to clean up, so once
 * they are reset a second `end` does nothing.
 */
#include "process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "calc/connection.h"

#include "calc/calc.h"
#include "session.h"

namespace calc {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
// LibreOffice asks to be started again after it has set up a new profile.
constexpr int kRestartRequested = 81;

// Without the installed binary the bare name is returned, which execvp looks up in PATH.
std::string program() {
    const char* installed = "/usr/lib/libreoffice/program/soffice.bin";
    return access(installed, X_OK) == 0 ? installed : "soffice";
}

// A pipe name of our own: the configured one may be taken by the user's Calc.
std::string privateConnection() {
    static std::atomic<int> counter{0};
    std::string base = defaultConnection();
    // The process id keeps processes apart, the counter several starts within one.
    return base + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

bool headless() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!display || !*display) && (!wayland || !*wayland);
}

void StartedCalc::launch() {
    std::vector<std::string> args = {program(),
                                     "--calc",
                                     "--norestore",
                                     "--nologo",
                                     "--nodefault",
                                     "-env:UserInstallation=file://" + profile_,
                                     "--accept=" + connection_ + ";urp;"};
    if (headless()) args.push_back("--headless");
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must not change between here and
    // execvp.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) Session::fail("Cannot start LibreOffice Calc: fork failed");
    if (pid_ == 0) {
        setpgid(0, 0);  // its own group, so that ending it ends what it started
        // Returns only on failure; status 127 then reaches the parent through `exited`.
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

// A true result has also reaped the process. Its id may then be reused, so the caller must not
// signal it any more.
bool StartedCalc::exited(int* status) {
    return waitpid(pid_, status, WNOHANG) == pid_;
}

std::unique_ptr<StartedCalc> StartedCalc::start(std::shared_ptr<Session>& session) {
    std::unique_ptr<StartedCalc> calc(new StartedCalc());
    std::string folder = (std::filesystem::temp_directory_path() / "exceldatos-calc-XXXXXX");
    if (!mkdtemp(folder.data()))
        Session::fail("Cannot create a profile folder for LibreOffice Calc");
    calc->profile_ = folder;
    calc->connection_ = privateConnection();
    calc->launch();
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    std::string why;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (calc->exited(&status)) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == kRestartRequested) {
                // The new process takes the same profile and pipe, and the deadline keeps running.
                calc->launch();
                continue;
            }
            // The process is already reaped, so `end` must only remove the profile and not signal
            // this id.
            calc->pid_ = -1;
            calc->end(0);
            Session::fail(
                "LibreOffice Calc (" + program() + ") ended as it started, with status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        }
        try {
            session = Session::connect(calc->connection_);
            return calc;
        } catch (const automation::AutomationError& e) {
            // Refusals are expected until Calc listens; the last one goes into the time-out
            // message.
            why = e.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    calc->end(0);
    Session::fail("LibreOffice Calc did not answer within 30 s of its start: " + why);
}

void StartedCalc::end(int graceMs) {
    if (pid_ > 0) {
        int status = 0;
        for (int waited = 0; waited < graceMs && !exited(&status); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // 0 means still running. If the loop above has reaped the process, this gives -1 and the
        // kill is skipped.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(-pid_, SIGKILL);
            // Reaches the child even if it has not yet moved into a group of its own.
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
}

StartedCalc::~StartedCalc() {
    end(0);
}

}  // namespace calc
