#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "bridge.h"
#include "document_watch.h"
#include "put_queue.h"
#include "sheet_buffer.h"
#include "uno.h"
#include "watchdog.h"
#include "window_states.h"

namespace calc {

// One connection to a Calc process and what goes through it: the bridge, the watchdog that
// gives up a call Calc does not answer, the queued cell puts (sent in blocks), the state of
// windows and the documents handed out. Every remote call goes through run(), which turns every
// failure into an AutomationError; once the connection is lost every call is Disconnected.
class Session {
  public:
    // Connects to the Calc listening on `connection`; AutomationError (Failed) saying why not.
    static std::shared_ptr<Session> connect(const std::string& connection);
    // The connection of this process to the Calc on `connection`, made when there is none that
    // still answers: two bridges of one process to one Calc would share its objects' proxies.
    static std::shared_ptr<Session> shared(const std::string& connection);
    // Sends the queued puts while the connection stands, then ends it.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& connection() const { return bridge_->connection(); }
    Reference<css::frame::XDesktop2> desktop() const { return bridge_->desktop(); }
    Reference<css::uno::XComponentContext> context() const { return bridge_->context(); }

    // Runs remote calls, with the watchdog set for `wait`; UNO and other failures come out as
    // AutomationError, a lost connection or a closed document as Disconnected.
    template <class F>
    auto run(F&& f, Wait wait = Wait::Call) -> decltype(f());
    // Throws Disconnected once the connection is lost or released (and a put that failed in
    // the background since the last call, once).
    void checkConnected();
    bool lost() const { return bridge_->lost(); }
    // Whether Calc's side closed the connection (it ended or died), not our watchdog or release.
    bool closedByCalc() const { return bridge_->closedByCalc(); }
    // Runs on the caller's thread whenever a call is refused as Disconnected.
    void setLostHandler(std::function<void()> handler) {
        bridge_->setLostHandler(std::move(handler));
    }
    // Lets go of the connection; later calls are Disconnected with `reason`.
    void release(const std::string& reason);
    // The watchdog restarts its count: a long series of calls is answered call by call.
    void touch();
    // Round trips so far, as counted for the benchmarks: each run() and each block a flush
    // sends.
    uint64_t calls() const { return calls_; }

    // Queued puts: sheetBuffer gives the buffer of a sheet; queued() is called after each put.
    SheetBuffer& sheetBuffer(const Reference<css::sheet::XSpreadsheet>& sheet,
                             const Reference<css::frame::XModel>& model) {
        return puts_.sheetBuffer(sheet, model);
    }
    void queued() { puts_.queued(); }
    // Sends every queued put.
    void flush() { puts_.flush(); }

    WindowState& windowState(const Reference<css::frame::XModel>& model) {
        return windows_.of(model);
    }

    // Follows a document handed out to callers: once it is closed in Calc, checkDocument throws
    // Disconnected for it (locally, without a remote call).
    void watch(const Reference<css::frame::XModel>& model);
    void checkDocument(const Reference<css::frame::XModel>& model) const {
        documents_.check(model);
    }

  private:
    explicit Session(std::unique_ptr<Bridge> bridge);
    void send(PutQueue::Buffers& buffers);

    std::unique_ptr<Bridge> bridge_;
    Watchdog watchdog_;
    PutQueue puts_;
    WindowStates windows_;
    DocumentWatch documents_;
    uint64_t calls_ = 0;
};

template <class F>
auto Session::run(F&& f, Wait wait) -> decltype(f()) {
    checkConnected();
    ++calls_;
    watchdog_.begin(wait);
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            watchdog_.end();
        } else {
            auto result = f();
            watchdog_.end();
            return result;
        }
    } catch (...) {
        watchdog_.end();
        bridge_->translate(std::current_exception());
    }
}

}  // namespace calc
