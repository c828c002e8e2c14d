#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace calc {

// How long a remote call may go unanswered before the connection is given up.
enum class Wait { Call, Document };  // 30 s; 10 minutes for a save or a load

// A thread that watches the remote call running and, when it waits past its deadline, calls
// `expired` (on its own thread) with the reason to give the caller: the one who owns the
// connection then gives it up, and the call fails instead of hanging. Calls nest: the outermost
// sets the count, and a document call inside lengthens it to a document's.
class Watchdog {
  public:
    explicit Watchdog(std::function<void(const std::string& reason)> expired);
    // Stops the thread.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A remote call begins and ends.
    void begin(Wait wait);
    void end();
    // The call running restarts its count: a long series of calls is answered call by call.
    void touch();
    // Stops the thread (waiting for it); it expires nothing after.
    void stop();

  private:
    using Clock = std::chrono::steady_clock;
    void watch();

    std::function<void(const std::string&)> expired_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point deadline_ = Clock::time_point::max();
    std::chrono::seconds limit_{0};
    bool stopping_ = false;
    int depth_ = 0;
    std::thread thread_;
};

}  // namespace calc
