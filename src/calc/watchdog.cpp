#include "watchdog.h"

#include <utility>
#include "automation/translation.h"

namespace calc {

namespace {
constexpr auto kCallLimit = std::chrono::seconds(30);
constexpr auto kDocumentLimit = std::chrono::seconds(600);
}  // namespace

Watchdog::Watchdog(std::function<void(const std::string& reason)> expired)
    : expired_(std::move(expired)) {
    thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
    stop();
}

void Watchdog::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Watchdog::begin(Wait wait) {
    std::lock_guard lock(mutex_);
    if (depth_++ == 0) {
        limit_ = wait == Wait::Document ? kDocumentLimit : kCallLimit;
        deadline_ = Clock::now() + limit_;
    } else if (wait == Wait::Document && limit_ != kDocumentLimit) {
        limit_ = kDocumentLimit;
        deadline_ = Clock::now() + limit_;
    }
    wake_.notify_all();
}

void Watchdog::end() {
    std::lock_guard lock(mutex_);
    if (--depth_ == 0) deadline_ = Clock::time_point::max();
}

void Watchdog::touch() {
    std::lock_guard lock(mutex_);
    if (depth_ > 0) deadline_ = Clock::now() + limit_;
}

void Watchdog::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (deadline_ == Clock::time_point::max()) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, deadline_) != std::cv_status::timeout) continue;
        if (stopping_ || Clock::now() < deadline_) continue;
        const auto seconds = limit_.count();
        deadline_ = Clock::time_point::max();
        lock.unlock();
        expired_(automation::arg(EXCELDATOS_TR("calc", "LibreOffice Calc did not answer for %1 s"),
                                 {std::to_string(seconds)}));
        lock.lock();
    }
}

}  // namespace calc
