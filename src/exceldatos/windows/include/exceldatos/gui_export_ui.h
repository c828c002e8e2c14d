#pragma once

#include <memory>

#include "exceldatos/export_ui.h"

namespace exceldatos {

// The component's own windows (the parameters dialog and the progress window) and modal
// message boxes. Needs a QApplication.
class GuiExportUi : public ExportUi {
  public:
    GuiExportUi();
    ~GuiExportUi() override;

    void ShowMessage(const std::string& text, const std::string& reason) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void RepaintProgressWindow() override;
    void SetProgressMin(int value) override;
    void SetProgressMax(int value) override;
    void SetProgressPosition(int value) override;

    TfrmParam* ParamForm() override { return paramForm_.get(); }
    TPB1* ProgressForm() override { return progressForm_.get(); }
    bool EditParams(TParamValues& values) override;

  private:
    std::unique_ptr<TfrmParam> paramForm_;
    std::unique_ptr<TPB1> progressForm_;
};

}  // namespace exceldatos
