#pragma once

#include <cstdio>

#include "exceldatos/export_ui.h"

namespace exceldatos {

// Messages and progress as lines on a stream (standard error by default), for hosts without a
// display. A message is printed as "text: reason" when an error lies behind it. Progress is
// printed in whole percents, each percent once.
class ConsoleExportUi : public ExportUi {
  public:
    explicit ConsoleExportUi(std::FILE* out = stderr) : out_(out) {}

    void ShowMessage(const std::string& text, const std::string& reason) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void RepaintProgressWindow() override {}
    void SetProgressMin(int value) override { min_ = value; }
    void SetProgressMax(int value) override { max_ = value; }
    void SetProgressPosition(int value) override;

  private:
    std::FILE* out_;
    bool shown_ = false;
    bool lineOpen_ = false;  // progress text on the current line
    int min_ = 0;
    int max_ = 100;
    int percent_ = -1;
};

}  // namespace exceldatos
