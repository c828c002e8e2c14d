#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "sheet_buffer.h"
#include "uno.h"

namespace com::sun::star::frame {
class XDesktop2;
}
namespace com::sun::star::lang {
class XComponent;
}

class QTimer;

namespace calc {

// How long a remote call may go unanswered before the connection is given up.
enum class Wait { Call, Document };  // 30 s; 10 minutes for a save or a load

// What a window shows, kept here because Calc applies it only when the panes are frozen.
struct WindowState {
    int32_t scrollRow = 1;
    int32_t scrollCol = 1;
    int32_t splitRow = 0;
    int32_t splitCol = 0;
    bool frozen = false;  // as last set here
};

// One connection to a Calc process through a UNO bridge of our own, and what goes through it:
// the queued cell puts (sent in blocks), the state of windows, the watchdog that gives up a
// call Calc does not answer. Every remote call goes through run(), which turns every failure
// into an AutomationError; once the connection is lost every call is Disconnected.
class Session {
  public:
    // Connects to the Calc listening on `connection`; AutomationError (Failed) saying why not.
    static std::shared_ptr<Session> connect(const std::string& connection);
    // The connection of this process to the Calc on `connection`, made when there is none that
    // still answers: two bridges of one process to one Calc would share its objects' proxies.
    static std::shared_ptr<Session> shared(const std::string& connection);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& connection() const { return connection_; }
    Reference<css::frame::XDesktop2> desktop() const { return desktop_; }
    Reference<css::uno::XComponentContext> context() const { return remoteContext_; }

    // Runs remote calls, with the watchdog set for `wait`; UNO and other failures come out as
    // AutomationError, a lost connection or a closed document as Disconnected.
    template <class F>
    auto run(F&& f, Wait wait = Wait::Call) -> decltype(f());
    // Throws Disconnected once the connection is lost or released (and a put that failed in
    // the background since the last call, once).
    void checkConnected();
    bool lost() const { return lost_.load(); }
    // Whether Calc's side closed the connection (it ended or died), not our watchdog or release.
    bool closedByCalc() const { return closedByCalc_.load(); }
    // Runs on the caller's thread whenever a call is refused as Disconnected.
    void setLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }
    // Lets go of the connection; later calls are Disconnected with `reason`.
    void release(const std::string& reason);
    // The watchdog restarts its count: a long series of calls is answered call by call.
    void touch();
    // Round trips so far, as counted for the benchmarks: each run() and each block a flush
    // sends.
    uint64_t calls() const { return calls_; }

    // Queued puts: sheetBuffer gives the buffer of a sheet; queued() is called after each put.
    SheetBuffer& sheetBuffer(const Reference<css::sheet::XSpreadsheet>& sheet,
                             const Reference<css::frame::XModel>& model);
    void queued();
    // Sends every queued put.
    void flush();

    WindowState& windowState(const Reference<css::frame::XModel>& model);

    // Follows a document handed out to callers: once it is closed in Calc, checkDocument throws
    // Disconnected for it (locally, without a remote call).
    void watch(const Reference<css::frame::XModel>& model);
    void checkDocument(const Reference<css::frame::XModel>& model) const;

    [[noreturn]] void throwDisconnected() const;
    [[noreturn]] static void throwDisconnected(const std::string& reason);
    [[noreturn]] static void fail(const std::string& message);

  private:
    Session() = default;
    [[noreturn]] void translate(std::exception_ptr error);
    void beginCall(Wait wait);
    void endCall();
    void watch();
    void bridgeGone(const std::string& reason);
    void calcClosed(const std::string& reason);
    void flushInBackground();

    std::string connection_;
    Reference<css::uno::XComponentContext> remoteContext_;
    Reference<css::frame::XDesktop2> desktop_;
    Reference<css::lang::XComponent> bridge_;

    std::atomic<bool> lost_{false};
    std::atomic<bool> closedByCalc_{false};
    mutable std::mutex mutex_;
    std::string lostReason_;
    std::function<void()> lostHandler_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    std::chrono::seconds limit_{0};
    bool stopping_ = false;
    int depth_ = 0;
    uint64_t calls_ = 0;
    std::thread watchdog_;

    std::vector<std::unique_ptr<SheetBuffer>> buffers_;  // those with queued puts, first first
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
    std::unique_ptr<QTimer> idleFlush_;
    std::string backgroundError_;
    std::map<const void*, std::pair<Reference<css::frame::XModel>, WindowState>> windows_;
    std::map<const void*, Reference<css::frame::XModel>> watched_;
    std::shared_ptr<std::mutex> closedMutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::map<const void*, bool>> closed_ =
        std::make_shared<std::map<const void*, bool>>();
};

template <class F>
auto Session::run(F&& f, Wait wait) -> decltype(f()) {
    checkConnected();
    beginCall(wait);
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            endCall();
        } else {
            auto result = f();
            endCall();
            return result;
        }
    } catch (...) {
        endCall();
        translate(std::current_exception());
    }
}

}  // namespace calc
