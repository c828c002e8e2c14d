#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "exceldatos/export_ui.h"

namespace exceldatos {

// The export component's interface for hosts without a display (the command line among them).
// Messages go to the stream (standard error by default) with the reason behind them, control
// characters escaped, and are remembered: the component reports a failed run only through a
// message, so Failed() tells the host that the run went wrong. With showProgress, the progress
// is one line redrawn in place (a bar, records done and total, rate, time left) a few times a
// second; without it nothing but messages is written.
class ConsoleExportUi : public ExportUi {
  public:
    explicit ConsoleExportUi(std::FILE* out = stderr, bool showProgress = true)
        : out_(out), showProgress_(showProgress) {}

    void ShowMessage(const std::string& text, const std::string& reason) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void RepaintProgressWindow() override {}
    void SetProgressMin(int value) override { min_ = value; }
    void SetProgressMax(int value) override { max_ = value; }
    void SetProgressPosition(int value) override;

    // One bar over several runs of the component: before the next run, the records the earlier
    // runs wrote, the records of all runs and the sheet the next run writes, shown after the
    // bar. The bar's line and clock then go on from one run to the next, until EndLine.
    void BeginPart(int64_t done, int64_t total, const std::string& sheet);

    bool Failed() const { return failed_; }
    // Ends the progress line, so that what follows starts on a line of its own.
    void EndLine();
    // A line of its own while progress is shown (e.g. what is being saved); nothing otherwise.
    void Status(const std::string& text);

  private:
    using Clock = std::chrono::steady_clock;
    void draw();

    std::FILE* out_;
    bool showProgress_;
    bool shown_ = false;
    bool lineOpen_ = false;
    bool failed_ = false;
    int min_ = 0;
    int max_ = 0;
    int position_ = 0;
    bool parts_ = false;  // BeginPart was called: the counts below hold
    int64_t partsDone_ = 0;
    int64_t partsTotal_ = 0;
    std::string sheet_;
    size_t drawnWidth_ = 0;  // of the line last drawn
    Clock::time_point started_;
    Clock::time_point drawn_;
};

}  // namespace exceldatos
