#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace calc {

class Session;

// The folders of the Calcs this provider starts are named so, in the temporary folder.
inline constexpr const char* kProfilePrefix = "exceldatos-calc-";

// A Calc process this provider started: its own profile and temporary files in a temporary
// folder, listening on a pipe of its own. It is started headless (and shows no window) when this
// process has no display or LibreOffice has no user interface installed. Ending it (end(), or
// the destructor) waits for the process, kills it after a grace period, and removes the folder
// and the pipes it left.
class StartedCalc {
  public:
    // Starts Calc and connects to it within 30 s; AutomationError saying why not (what was
    // started is killed and its profile removed).
    static std::unique_ptr<StartedCalc> start(std::shared_ptr<Session>& session);
    ~StartedCalc();
    StartedCalc(const StartedCalc&) = delete;
    StartedCalc& operator=(const StartedCalc&) = delete;

    pid_t pid() const { return pid_; }
    // The private pipe it listens on, as a UNO connection string.
    const std::string& connection() const { return connection_; }
    // Whether it can show windows (it was not started headless).
    bool canShow() const { return !headless_; }
    // Whether the process still runs; a dead one is reaped and what it left removed. `graceMs`
    // gives a process whose connection was lost time to finish dying: its pipe closes before
    // the kernel lets it be reaped.
    bool alive(int graceMs = 0);
    // Forgets a live process and its folder: a Calc the user sees is the user's to close. A dead
    // one is cleaned up instead. Returns whether it was left running.
    bool leaveRunning();
    // Waits up to `graceMs` for the process to end, then kills it; removes its folder and pipes.
    void end(int graceMs);

  private:
    StartedCalc() = default;
    void launch();
    bool exited(int* status);
    void notePipes();

    pid_t pid_ = -1;
    bool headless_ = true;
    std::string profile_;
    std::string connection_;
    std::vector<std::string> pipes_;  // the sockets it listens on, which outlive a killed Calc
};

}  // namespace calc
