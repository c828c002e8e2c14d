/*
 * Collects cell puts in one buffer per sheet and hands them to `send_` in batches. `queued` runs
 * after each put and either flushes or arms a timer; both ways end in `flush`.
 */
#include "put_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <utility>

#include "automation/error.h"
#include "surface/rules.h"

namespace calc {

using automation::AutomationError;
using automation::ErrorCode;

namespace {
constexpr auto kFlushEvery = std::chrono::milliseconds(200);
}  // namespace

PutQueue::PutQueue(std::function<void(Buffers&)> send, std::function<bool()> connected)
    : send_(std::move(send)), connected_(std::move(connected)) {}

PutQueue::~PutQueue() = default;

SheetBuffer& PutQueue::sheetBuffer(const Reference<css::sheet::XSpreadsheet>& sheet,
                                   const Reference<css::frame::XModel>& model) {
    // A linear search by interface pointer; new sheets go to the end, which keeps the order of
    // first puts.
    for (auto& b : buffers_)
        if (b->sheet().get() == sheet.get()) return *b;
    buffers_.push_back(std::make_unique<SheetBuffer>(sheet, model));
    return *buffers_.back();
}

void PutQueue::queued() {
    if (Clock::now() - lastFlush_ >= kFlushEvery) return flush();
    // The timer needs an event loop, so it is made only on the Qt main thread; elsewhere puts wait
    // for the next call.
    if (!idleFlush_ && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        idleFlush_ = std::make_unique<QTimer>();
        idleFlush_->setSingleShot(true);
        QObject::connect(idleFlush_.get(), &QTimer::timeout, [this] { flushInBackground(); });
    }
    if (idleFlush_ && !idleFlush_->isActive()) idleFlush_->start(kFlushEvery);
}

void PutQueue::flush() {
    lastFlush_ = Clock::now();
    if (idleFlush_) idleFlush_->stop();
    if (buffers_.empty()) return;
    // Taken out before sending, so the queue is already empty if `send_` throws and nothing is
    // sent twice.
    Buffers buffers = std::move(buffers_);
    buffers_.clear();
    send_(buffers);
}

void PutQueue::clear() {
    buffers_.clear();
    if (idleFlush_) idleFlush_->stop();
}

void PutQueue::throwBackgroundError() {
    if (!backgroundError_.empty()) surface::fail(std::exchange(backgroundError_, std::string()));
}

void PutQueue::flushInBackground() {
    try {
        if (connected_()) flush();
    } catch (const AutomationError& e) {
        // A lost connection is not kept as an error here.
        if (e.code() != ErrorCode::Disconnected) backgroundError_ = e.what();
    }
}

}  // namespace calc
