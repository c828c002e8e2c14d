#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "uno.h"

namespace com::sun::star::frame {
class XDesktop2;
}
namespace com::sun::star::lang {
class XComponent;
}

namespace calc {

// A UNO bridge of our own to the Calc listening on a connection string, and the state of that
// connection: standing, lost (with the first reason given), and whether it was Calc's side that
// closed it. Calc's closing is heard on the bridge's thread; lose() may be called from any
// thread; the rest runs on the caller's.
class Bridge {
  public:
    // Connects; AutomationError (Failed) saying why not.
    static std::unique_ptr<Bridge> connect(const std::string& connection);
    // Ends the bridge.
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    const std::string& connection() const { return connection_; }
    Reference<css::frame::XDesktop2> desktop() const { return desktop_; }
    Reference<css::uno::XComponentContext> context() const { return remoteContext_; }

    bool lost() const { return lost_.load(); }
    // Whether Calc's side closed the connection (it ended or died), not lose() and dispose().
    bool closedByCalc() const { return closedByCalc_.load(); }
    // Runs on the caller's thread whenever a call is refused as Disconnected.
    void setLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }
    // Counts the connection as lost: later calls are Disconnected with the first reason given.
    void lose(const std::string& reason);
    // Ends the bridge from our side, after lose(): the end is then not taken for Calc's.
    void dispose();

    // Throws a remote call's failure again as AutomationError: UNO and other failures as
    // Failed, a lost connection or a closed document as Disconnected.
    [[noreturn]] void translate(std::exception_ptr failure);
    // Disconnected with the reason the connection was lost for, after the lost handler.
    [[noreturn]] void throwDisconnected() const;

  private:
    explicit Bridge(std::string connection) : connection_(std::move(connection)) {}
    void open();
    void calcClosed(const std::string& reason);

    std::string connection_;
    Reference<css::uno::XComponentContext> remoteContext_;
    Reference<css::frame::XDesktop2> desktop_;
    Reference<css::lang::XComponent> bridge_;

    std::atomic<bool> lost_{false};
    std::atomic<bool> closedByCalc_{false};
    mutable std::mutex mutex_;
    std::string lostReason_;
    std::function<void()> lostHandler_;
};

}  // namespace calc
