#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exceldatos/export_ui.h"

namespace testing_support {

// A user interface that records what the component shows, one line per request:
// "message No ha asignado una tabla", "progress show", "progress position 3"...
class RecordingUi : public exceldatos::ExportUi {
  public:
    explicit RecordingUi(std::vector<std::string>& log) : log_(log) {}

    void ShowMessage(const std::string& text, const std::string&) override {
        log_.push_back("message " + text);
    }
    void ShowProgressWindow() override { log_.push_back("progress show"); }
    void HideProgressWindow() override { log_.push_back("progress hide"); }
    void RepaintProgressWindow() override {}
    void SetProgressMin(int v) override { log_.push_back("progress min " + std::to_string(v)); }
    void SetProgressMax(int v) override { log_.push_back("progress max " + std::to_string(v)); }
    void SetProgressPosition(int v) override {
        log_.push_back("progress position " + std::to_string(v));
    }
    void ProcessMessages() override {
        if (onMessages) onMessages();
    }

    // Runs where the component lets pending messages through, as a host's window would.
    std::function<void()> onMessages;

  private:
    std::vector<std::string>& log_;
};

}  // namespace testing_support
