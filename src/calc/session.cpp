#include "session.h"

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

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdlib>

namespace calc {

using automation::AutomationError;
using automation::ErrorCode;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kCallLimit = std::chrono::seconds(30);
constexpr auto kDocumentLimit = std::chrono::seconds(600);
constexpr auto kFlushEvery = std::chrono::milliseconds(200);

// The component context of this process, bootstrapped once from LibreOffice's installation.
Reference<css::uno::XComponentContext> localContext() {
    static Reference<css::uno::XComponentContext> context = [] {
        setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc",
               0);
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

// Tells the session when the bridge ends, whoever ends it.
class BridgeListener : public cppu::WeakImplHelper1<css::lang::XEventListener> {
  public:
    explicit BridgeListener(std::function<void()> gone) : gone_(std::move(gone)) {}
    void SAL_CALL disposing(const css::lang::EventObject&) override { gone_(); }

  private:
    std::function<void()> gone_;
};

// Tells the session when a document it handed out is closed.
class DocumentListener : public cppu::WeakImplHelper1<css::lang::XEventListener> {
  public:
    DocumentListener(std::shared_ptr<std::mutex> mutex,
                     std::shared_ptr<std::map<const void*, bool>> closed, const void* key)
        : mutex_(std::move(mutex)), closed_(std::move(closed)), key_(key) {}
    void SAL_CALL disposing(const css::lang::EventObject&) override {
        std::lock_guard lock(*mutex_);
        (*closed_)[key_] = true;
    }

  private:
    std::shared_ptr<std::mutex> mutex_;
    std::shared_ptr<std::map<const void*, bool>> closed_;
    const void* key_;
};

// A Calc that dies makes the next write into its pipe raise SIGPIPE, whose default ends this
// process: the write must fail instead, so that the caller hears "disconnected". A handler the
// program installed itself is kept.
void ignoreBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void Session::fail(const std::string& message) {
    throw AutomationError(ErrorCode::Failed, message);
}

std::shared_ptr<Session> Session::connect(const std::string& connection) {
    ignoreBrokenPipes();
    std::shared_ptr<Session> s(new Session());
    s->connection_ = connection;
    try {
        Reference<css::uno::XComponentContext> local = localContext();
        Reference<css::connection::XConnection> link =
            css::connection::Connector::create(local)->connect(toUno(connection));
        Reference<css::bridge::XBridge> bridge =
            css::bridge::BridgeFactory::create(local)->createBridge("", "urp", link, nullptr);
        s->bridge_.set(bridge, UNO_QUERY_THROW);
        Session* raw = s.get();
        s->bridge_->addEventListener(new BridgeListener(
            [raw] { raw->calcClosed("LibreOffice Calc closed the connection"); }));
        s->watchdog_ = std::thread([raw] { raw->watch(); });
        s->remoteContext_.set(bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY_THROW);
        s->desktop_ = css::frame::Desktop::create(s->remoteContext_);
    } catch (const css::connection::NoConnectException& e) {
        fail("No LibreOffice Calc answers on '" + connection + "': " + fromUno(e.Message));
    } catch (const css::uno::Exception& e) {
        fail("Cannot connect to LibreOffice Calc on '" + connection + "': " + fromUno(e.Message));
    } catch (const cppu::BootstrapException& e) {
        fail("Cannot start UNO from LibreOffice's installation: " + fromUno(e.getMessage()));
    }
    return s;
}

std::shared_ptr<Session> Session::shared(const std::string& connection) {
    static std::map<std::string, std::weak_ptr<Session>> sessions;
    std::shared_ptr<Session> s = sessions[connection].lock();
    if (!s || s->lost()) {
        s = connect(connection);
        sessions[connection] = s;
    }
    return s;
}

Session::~Session() {
    // Queued puts still reach Calc when the last object using the connection goes.
    try {
        if (!lost_) flush();
    } catch (...) {
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    idleFlush_.reset();
    buffers_.clear();
    windows_.clear();
    desktop_.clear();
    remoteContext_.clear();
    if (bridge_.is()) {
        try {
            bridge_->dispose();
        } catch (...) {
        }
    }
}

void Session::bridgeGone(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (lostReason_.empty()) lostReason_ = reason;
    lost_ = true;
}

// Our own disposal of the bridge (release, the watchdog) also reaches the listener: by then the
// connection already counts as lost.
void Session::calcClosed(const std::string& reason) {
    if (!lost_) closedByCalc_ = true;
    bridgeGone(reason);
}

void Session::release(const std::string& reason) {
    bridgeGone(reason);
    buffers_.clear();
    if (idleFlush_) idleFlush_->stop();
    try {
        if (bridge_.is()) bridge_->dispose();
    } catch (...) {
    }
}

void Session::throwDisconnected() const {
    if (lostHandler_) lostHandler_();
    std::string reason;
    {
        std::lock_guard lock(mutex_);
        reason = lostReason_;
    }
    throwDisconnected(reason);
}

void Session::throwDisconnected(const std::string& reason) {
    throw AutomationError(ErrorCode::Disconnected,
                          "The object invoked has disconnected from its clients: " + reason);
}

void Session::checkConnected() {
    if (lost_) throwDisconnected();
    if (!backgroundError_.empty())
        fail(std::string(std::exchange(backgroundError_, std::string())));
}

void Session::beginCall(Wait wait) {
    std::lock_guard lock(mutex_);
    ++calls_;
    if (depth_++ == 0) {
        limit_ = wait == Wait::Document ? kDocumentLimit : kCallLimit;
        deadline_ = Clock::now() + limit_;
    } else if (wait == Wait::Document && limit_ != kDocumentLimit) {
        limit_ = kDocumentLimit;
        deadline_ = Clock::now() + limit_;
    }
    wake_.notify_all();
}

void Session::endCall() {
    std::lock_guard lock(mutex_);
    if (--depth_ == 0) deadline_ = Clock::time_point::max();
}

void Session::touch() {
    std::lock_guard lock(mutex_);
    ++calls_;
    if (depth_ > 0) deadline_ = Clock::now() + limit_;
}

// Gives up the bridge when a call has waited past its deadline: the call then fails as
// disconnected instead of hanging.
void Session::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (deadline_ == Clock::time_point::max()) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, deadline_) != std::cv_status::timeout) continue;
        if (stopping_ || Clock::now() < deadline_) continue;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit_).count();
        if (lostReason_.empty())
            lostReason_ = "LibreOffice Calc did not answer for " + std::to_string(seconds) + " s";
        lost_ = true;
        deadline_ = Clock::time_point::max();
        lock.unlock();
        try {
            bridge_->dispose();
        } catch (...) {
        }
        lock.lock();
    }
}

void Session::translate(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AutomationError&) {
        throw;
    } catch (const css::lang::DisposedException& e) {
        if (lostHandler_) lostHandler_();
        // The bridge says so itself when Calc went away: its listener may hear of it later.
        if (e.Context.is() && bridge_.is() && e.Context == bridge_)
            calcClosed("LibreOffice Calc closed the connection (" + fromUno(e.Message) + ")");
        if (lost_) throwDisconnected();
        throw AutomationError(ErrorCode::Disconnected,
                              "The object invoked has disconnected from its clients: the document "
                              "was closed in LibreOffice Calc (" +
                                  fromUno(e.Message) + ")");
    } catch (const css::uno::RuntimeException& e) {
        if (lost_) throwDisconnected();
        fail("LibreOffice Calc: " + fromUno(e.Message));
    } catch (const css::uno::Exception& e) {
        if (lost_) throwDisconnected();
        fail("LibreOffice Calc: " + fromUno(e.Message));
    } catch (const std::exception& e) {
        if (lost_) throwDisconnected();
        fail(e.what());
    }
}

SheetBuffer& Session::sheetBuffer(const Reference<css::sheet::XSpreadsheet>& sheet,
                                  const Reference<css::frame::XModel>& model) {
    for (auto& b : buffers_)
        if (b->sheet().get() == sheet.get()) return *b;
    buffers_.push_back(std::make_unique<SheetBuffer>(sheet, model));
    return *buffers_.back();
}

// A put is sent with the others at most 200 ms after it: on the next put after that, or when
// the caller goes idle.
void Session::queued() {
    if (Clock::now() - lastFlush_ >= kFlushEvery) return flush();
    if (!idleFlush_ && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        idleFlush_ = std::make_unique<QTimer>();
        idleFlush_->setSingleShot(true);
        QObject::connect(idleFlush_.get(), &QTimer::timeout, [this] { flushInBackground(); });
    }
    if (idleFlush_ && !idleFlush_->isActive()) idleFlush_->start(kFlushEvery);
}

void Session::flush() {
    lastFlush_ = Clock::now();
    if (idleFlush_) idleFlush_->stop();
    if (buffers_.empty()) return;
    auto buffers = std::move(buffers_);
    buffers_.clear();
    run([&] {
        for (auto& b : buffers) {
            try {
                checkDocument(b->model());
            } catch (const AutomationError&) {
                continue;  // its objects say so on their next call
            }
            b->send([this] { touch(); });
        }
    });
}

// From the idle timer: nobody to throw to, so the next call reports the failure.
void Session::flushInBackground() {
    try {
        if (!lost_) flush();
    } catch (const AutomationError& e) {
        if (e.code() != ErrorCode::Disconnected) backgroundError_ = e.what();
    }
}

void Session::watch(const Reference<css::frame::XModel>& model) {
    if (!model.is() || watched_.count(model.get())) return;
    run([&] {
        Reference<css::lang::XComponent>(model, UNO_QUERY_THROW)
            ->addEventListener(new DocumentListener(closedMutex_, closed_, model.get()));
    });
    watched_[model.get()] = model;
}

void Session::checkDocument(const Reference<css::frame::XModel>& model) const {
    std::lock_guard lock(*closedMutex_);
    auto it = closed_->find(model.get());
    if (it != closed_->end() && it->second)
        throw AutomationError(ErrorCode::Disconnected,
                              "The object invoked has disconnected from its clients: the "
                              "workbook was closed in LibreOffice Calc");
}

WindowState& Session::windowState(const Reference<css::frame::XModel>& model) {
    auto& entry = windows_[model.get()];
    if (!entry.first.is()) entry.first = model;
    return entry.second;
}

}  // namespace calc
