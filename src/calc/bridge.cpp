/*
 * Opens a UNO bridge to a listening Calc, records whether that connection still stands, and turns
 * failures of remote calls into AutomationError. connect() builds the object, and open() fetches
 * the remote component context and the desktop through the new bridge. News that Calc went away
 * comes by two paths, the bridge's listener and a DisposedException caught in translate(), and
 * both lead through calcClosed() to lose(). To end the connection from this side, lose() has to
 * come before dispose(), so that the listener finds it already lost.
 */
#include "bridge.h"

#include <signal.h>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>

#include <csignal>
#include <cstdlib>

#include "automation/error.h"
#include "automation/translation.h"
#include "surface/rules.h"

namespace calc {

using automation::AutomationError;

namespace {

// The component context of this process, bootstrapped once from LibreOffice's installation.
Reference<css::uno::XComponentContext> localContext() {
    // A static local is initialised once even when threads race for it; should the bootstrap
    // throw, the next call tries again.
    static Reference<css::uno::XComponentContext> context = [] {
        // Has to be set before the bootstrap reads it; the final 0 keeps a value already in the
        // environment.
        setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc",
               0);
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

// Tells the bridge's owner when the bridge ends, whoever ends it.
class BridgeListener : public cppu::WeakImplHelper1<css::lang::XEventListener> {
  public:
    explicit BridgeListener(std::function<void()> gone) : gone_(std::move(gone)) {}
    void SAL_CALL disposing(const css::lang::EventObject&) override { gone_(); }

  private:
    std::function<void()> gone_;
};

// A Calc that dies makes the next write into its pipe raise SIGPIPE, whose default ends this
// process: the write must fail instead, so that the caller hears "disconnected". A handler the
// program installed itself is kept.
void ignoreBrokenPipes() {
    struct sigaction current {};
    // With a null new action sigaction only reads the present one, so nothing changes until the
    // default is confirmed.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

std::unique_ptr<Bridge> Bridge::connect(const std::string& connection) {
    ignoreBrokenPipes();
    std::unique_ptr<Bridge> b(new Bridge(connection));
    // NoConnectException is itself a UNO Exception, so it is caught first to get its own message.
    // When open() throws, b is destroyed half opened, which is why ~Bridge tests bridge_.
    try {
        b->open();
    } catch (const css::connection::NoConnectException& e) {
        surface::fail(
            automation::arg(EXCELDATOS_TR("calc", "No LibreOffice Calc answers on '%1': %2"),
                            {connection, fromUno(e.Message)}));
    } catch (const css::uno::Exception& e) {
        surface::fail(
            automation::arg(EXCELDATOS_TR("calc", "Cannot connect to LibreOffice Calc on '%1': %2"),
                            {connection, fromUno(e.Message)}));
    } catch (const cppu::BootstrapException& e) {
        surface::fail(automation::arg(
            EXCELDATOS_TR("calc", "Cannot start UNO from LibreOffice's installation: %1"),
            {fromUno(e.getMessage())}));
    }
    return b;
}

void Bridge::open() {
    Reference<css::uno::XComponentContext> local = localContext();
    Reference<css::connection::XConnection> link =
        css::connection::Connector::create(local)->connect(toUno(connection_));
    Reference<css::bridge::XBridge> bridge =
        css::bridge::BridgeFactory::create(local)->createBridge("", "urp", link, nullptr);
    bridge_.set(bridge, UNO_QUERY_THROW);
    // Listening starts before the first remote lookup, so a Calc that goes away during it is
    // noted.
    bridge_->addEventListener(new BridgeListener(
        [this] { calcClosed(EXCELDATOS_TR("calc", "LibreOffice Calc closed the connection")); }));
    remoteContext_.set(bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY_THROW);
    desktop_ = css::frame::Desktop::create(remoteContext_);
}

Bridge::~Bridge() {
    // The proxies are let go while the bridge still stands. Disposing it here, in the destructor's
    // body, means the members the listener's callback writes to still exist.
    desktop_.clear();
    remoteContext_.clear();
    if (bridge_.is()) {
        try {
            bridge_->dispose();
        } catch (...) {
        }
    }
}

void Bridge::lose(const std::string& reason) {
    std::lock_guard lock(mutex_);
    // The first reason stays: after a lose() for Quit, the listener's later "closed the
    // connection" does not replace it. It is stored before lost_ is set, so a thread that sees
    // lost_ finds it in place.
    if (lostReason_.empty()) lostReason_ = reason;
    lost_ = true;
}

void Bridge::dispose() {
    try {
        if (bridge_.is()) bridge_->dispose();
    } catch (...) {
    }
}

// Our own disposal of the bridge also reaches the listener: by then the connection already
// counts as lost.
void Bridge::calcClosed(const std::string& reason) {
    if (!lost_) closedByCalc_ = true;
    lose(reason);
}

void Bridge::throwDisconnected() const {
    // Runs before the mutex is taken, so a handler may call lose(), which locks the same
    // non-recursive mutex.
    if (lostHandler_) lostHandler_();
    std::string reason;
    {
        std::lock_guard lock(mutex_);
        reason = lostReason_;
    }
    surface::disconnected(reason);
}

void Bridge::translate(std::exception_ptr failure) {
    // Rethrowing lets the catch clauses sort the failure by type, derived before base: a
    // DisposedException is a RuntimeException, and that is an Exception. An AutomationError passes
    // through with its code and message unchanged.
    try {
        std::rethrow_exception(failure);
    } catch (const AutomationError&) {
        throw;
    } catch (const css::lang::DisposedException& e) {
        if (lostHandler_) lostHandler_();
        // The bridge says so itself when Calc went away: its listener may hear of it later.
        if (e.Context.is() && bridge_.is() && e.Context == bridge_)
            calcClosed(automation::arg(
                EXCELDATOS_TR("calc", "LibreOffice Calc closed the connection (%1)"),
                {fromUno(e.Message)}));
        if (lost_) throwDisconnected();
        // The connection still stands here, so only the object called is gone: this call is
        // Disconnected, but lost_ stays false.
        surface::disconnected(automation::arg(
            EXCELDATOS_TR("calc", "the document was closed in LibreOffice Calc (%1)"),
            {fromUno(e.Message)}));
    } catch (const css::uno::RuntimeException& e) {
        // Once the connection is lost, other failures are reported as Disconnected with the stored
        // reason too, rather than as Failed.
        if (lost_) throwDisconnected();
        surface::fail("LibreOffice Calc: " + fromUno(e.Message));
    } catch (const css::uno::Exception& e) {
        if (lost_) throwDisconnected();
        surface::fail("LibreOffice Calc: " + fromUno(e.Message));
    } catch (const std::exception& e) {
        if (lost_) throwDisconnected();
        surface::fail(e.what());
    }
}

}  // namespace calc
