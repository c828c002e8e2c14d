/*
 * Shows export progress as one console line rewritten in place, and prints messages and status
 * texts on lines of their own. SetProgressPosition limits how often draw runs; draw leaves the
 * line open, and EndLine closes it before other text is printed. Once BeginPart has been called,
 * the parts share one bar counted over their joint total, and hiding the progress no longer ends
 * the line.
 */
#include "exceldatos/console_export_ui.h"

#include <algorithm>

#include "exceldatos/terminal_text.h"

namespace exceldatos {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

// Rounds to the nearest second and never carries minutes into hours: 125.4 gives 2:05 and 3725
// gives 62:05.
std::string clockText(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

}  // namespace

void ConsoleExportUi::ShowMessage(const std::string& text, const std::string& reason) {
    failed_ = true;
    EndLine();
    if (reason.empty() || reason == text)
        std::fprintf(out_, "%s\n", terminalText(text).c_str());
    else
        std::fprintf(out_, "%s: %s\n", terminalText(text).c_str(), terminalText(reason).c_str());
    std::fflush(out_);
}

void ConsoleExportUi::ShowProgressWindow() {
    if (shown_) return;
    shown_ = true;
    if (parts_ && lineOpen_) return;  // the bar of the earlier parts goes on
    started_ = Clock::now();
    // Resetting the last draw time keeps an earlier run's interval from holding back the first
    // draw.
    drawn_ = {};
}

void ConsoleExportUi::HideProgressWindow() {
    if (!shown_) return;
    shown_ = false;
    if (!parts_) EndLine();
}

void ConsoleExportUi::BeginPart(int64_t done, int64_t total, const std::string& sheet) {
    parts_ = true;
    partsDone_ = done;
    partsTotal_ = total;
    sheet_ = sheet;
}

void ConsoleExportUi::SetProgressPosition(int value) {
    position_ = value;
    if (!showProgress_ || !shown_) return;
    // The clock is read once per thousand records only: this runs for every record.
    if ((value & 1023) != 0 && value != max_) return;
    const auto now = Clock::now();
    // The final position passes both limits, so the finished count is drawn however soon it
    // follows the last draw.
    if (now - drawn_ < kRedrawInterval && value != max_) return;
    drawn_ = now;
    draw();
}

void ConsoleExportUi::draw() {
    // Widening before the subtraction avoids int overflow, and a maximum below the minimum counts
    // as 0, which keeps the bounds of the clamp valid.
    int64_t total = std::max<int64_t>(0, static_cast<int64_t>(max_) - min_);
    int64_t done = std::clamp<int64_t>(static_cast<int64_t>(position_) - min_, 0, total);
    if (parts_) {
        done = std::min(partsTotal_, partsDone_ + done);
        total = partsTotal_;
    }
    // With 250 of 1000 records done, 250 * 30 / 1000 fills 7 of the 30 places. A total of 0 draws
    // an empty bar instead of dividing by zero.
    const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    // 250 records in 5 seconds make 50 per second, so the remaining 750 show as 0:15.
    const std::string left = rate > 0 ? clockText((total - done) / rate) : "-:--";
    char counts[160];
    std::snprintf(counts, sizeof counts, "] %lld/%lld records  %.0f/s  %s left",
                  static_cast<long long>(done), static_cast<long long>(total), rate, left.c_str());
    std::string line = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') +
                       counts + (sheet_.empty() ? "" : "  " + terminalText(sheet_)) + " ";
    // A shorter line than the last one drawn blanks what is left of it.
    const size_t width = line.size();
    if (line.size() < drawnWidth_) line.append(drawnWidth_ - line.size(), ' ');
    // The width before padding is kept, so blanks added for one line do not lengthen the next.
    drawnWidth_ = width;
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    lineOpen_ = true;
}

void ConsoleExportUi::EndLine() {
    if (!lineOpen_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
    lineOpen_ = false;
    drawnWidth_ = 0;
}

void ConsoleExportUi::Status(const std::string& text) {
    if (!showProgress_) return;
    EndLine();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

}  // namespace exceldatos
