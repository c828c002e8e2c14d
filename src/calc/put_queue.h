#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sheet_buffer.h"
#include "uno.h"

class QTimer;

namespace calc {

// The cell puts not yet sent, one buffer per sheet in the order of their first put. A put is
// sent with the others at most 200 ms after it: on the next put after that, or from an idle
// timer when the caller is the Qt main thread. A failure of the timer's send has nobody to throw
// to: it is kept for the next call, once.
class PutQueue {
  public:
    using Buffers = std::vector<std::unique_ptr<SheetBuffer>>;
    // `send` sends the buffers given, first first (AutomationError when it fails); `connected`
    // says whether the connection still stands: the timer sends nothing once it is lost.
    PutQueue(std::function<void(Buffers&)> send, std::function<bool()> connected);
    ~PutQueue();
    PutQueue(const PutQueue&) = delete;
    PutQueue& operator=(const PutQueue&) = delete;

    // The buffer of a sheet, made on its first put.
    SheetBuffer& sheetBuffer(const Reference<css::sheet::XSpreadsheet>& sheet,
                             const Reference<css::frame::XModel>& model);
    // Called after each put.
    void queued();
    // Sends every queued put.
    void flush();
    // Drops every queued put and stops the timer.
    void clear();
    // Throws (Failed) what the timer's send failed with since the last call, once.
    void throwBackgroundError();

  private:
    using Clock = std::chrono::steady_clock;
    void flushInBackground();

    std::function<void(Buffers&)> send_;
    std::function<bool()> connected_;
    Buffers buffers_;
    Clock::time_point lastFlush_ = Clock::now();
    std::unique_ptr<QTimer> idleFlush_;
    std::string backgroundError_;
};

}  // namespace calc
