#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace calc {

class Session;

// Whether this process has no display (DISPLAY and WAYLAND_DISPLAY empty): a Calc it starts is
// headless, and a headless Calc shows no document window.
bool headless();

// A Calc process this provider started: its own profile in a temporary folder, listening on a
// pipe of its own. Ending it (end(), or the destructor) waits for the process, kills it after a
// grace period, and removes the profile.
class StartedCalc {
  public:
    // Starts Calc and connects to it within 30 s; AutomationError saying why not (what was
    // started is killed and its profile removed).
    static std::unique_ptr<StartedCalc> start(std::shared_ptr<Session>& session);
    ~StartedCalc();
    StartedCalc(const StartedCalc&) = delete;
    StartedCalc& operator=(const StartedCalc&) = delete;

    pid_t pid() const { return pid_; }
    // Forgets the process and its profile: a Calc the user sees is the user's to close.
    void leaveRunning() {
        pid_ = -1;
        profile_.clear();
    }
    // Waits up to `graceMs` for the process to end, then kills it; removes the profile.
    void end(int graceMs);

  private:
    StartedCalc() = default;
    void launch();
    bool exited(int* status);

    pid_t pid_ = -1;
    std::string profile_;
    std::string connection_;
};

}  // namespace calc
