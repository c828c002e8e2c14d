#include "exceldatos/console_export_ui.h"

namespace exceldatos {

namespace {
constexpr const char* kCaption = "Exportando datos ...";
}

void ConsoleExportUi::ShowMessage(const std::string& text, const std::string& reason) {
    if (lineOpen_) std::fputc('\n', out_);
    lineOpen_ = false;
    if (reason.empty() || reason == text)
        std::fprintf(out_, "%s\n", text.c_str());
    else
        std::fprintf(out_, "%s: %s\n", text.c_str(), reason.c_str());
    std::fflush(out_);
}

void ConsoleExportUi::ShowProgressWindow() {
    if (shown_) return;
    shown_ = true;
    percent_ = -1;
    lineOpen_ = true;
    std::fputs(kCaption, out_);
    std::fflush(out_);
}

void ConsoleExportUi::HideProgressWindow() {
    if (!shown_) return;
    shown_ = false;
    if (lineOpen_) std::fputc('\n', out_);
    lineOpen_ = false;
    std::fflush(out_);
}

void ConsoleExportUi::SetProgressPosition(int value) {
    if (!shown_ || max_ <= min_) return;
    const int percent =
        static_cast<int>((static_cast<int64_t>(value) - min_) * 100 / (max_ - min_));
    if (percent == percent_) return;
    percent_ = percent;
    lineOpen_ = true;
    std::fprintf(out_, "\r%s %d%%", kCaption, percent);
    std::fflush(out_);
}

}  // namespace exceldatos
