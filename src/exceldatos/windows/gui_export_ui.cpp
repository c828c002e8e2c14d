/*
 * Forwards the calls of the export interface to two forms that are created together with this
 * object and live as long as it does. The progress calls act on the same window, whether it is
 * visible or not.
 */
#include "exceldatos/gui_export_ui.h"

#include <QProgressBar>

#include "exceldatos/PB1.h"
#include "exceldatos/Param.h"
#include "forms/message.h"
#include "forms/modal_result.h"

namespace exceldatos {

GuiExportUi::GuiExportUi()
    : paramForm_(std::make_unique<TfrmParam>()), progressForm_(std::make_unique<TPB1>()) {}

// Defined here because deleting the forms needs their complete types.
GuiExportUi::~GuiExportUi() = default;

void GuiExportUi::ShowMessage(const std::string& text, const std::string&) {
    forms::ShowMessage(text);
}

void GuiExportUi::ShowProgressWindow() {
    progressForm_->show();
}

void GuiExportUi::HideProgressWindow() {
    progressForm_->hide();
}

void GuiExportUi::RepaintProgressWindow() {
    // Schedules a paint; the window is redrawn when events are processed.
    progressForm_->update();
}

void GuiExportUi::SetProgressMin(int value) {
    progressForm_->PB->setMinimum(value);
}

void GuiExportUi::SetProgressMax(int value) {
    progressForm_->PB->setMaximum(value);
}

void GuiExportUi::SetProgressPosition(int value) {
    progressForm_->PB->setValue(value);
}

// The caller's values change only after mrOk.
bool GuiExportUi::EditParams(TParamValues& values) {
    paramForm_->Load(values);
    if (paramForm_->ShowModal() != forms::mrOk) return false;
    values = paramForm_->Store();
    return true;
}

}  // namespace exceldatos
