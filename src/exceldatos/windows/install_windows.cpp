#include <memory>

#include "exceldatos/FieldsType.h"
#include "exceldatos/fields.h"
#include "exceldatos/gui_export_ui.h"
#include "forms/application.h"
#include "forms/modal_result.h"

namespace exceldatos {

namespace {

std::optional<std::vector<std::string>> chooseInDialog(const std::vector<std::string>& available,
                                                       const std::vector<std::string>& current) {
    if (!forms::HaveWidgets()) return std::nullopt;
    auto dialog = std::make_unique<TfrmFields>();
    dialog->SetItems(dialog->L1, available);
    dialog->SetItems(dialog->L2, current);
    if (dialog->ShowModal() != forms::mrOk) return std::nullopt;
    return dialog->Items(dialog->L2);
}

// The component's windows, installed in the component at start: the parameters dialog, the
// progress window and message boxes while a QApplication exists, and the field chooser.
void installWindows() {
    SetWindowUiFactory([]() -> std::unique_ptr<ExportUi> {
        if (!forms::HaveWidgets()) return nullptr;
        return std::make_unique<GuiExportUi>();
    });
    TFieldsType::SetFieldChooser(chooseInDialog);
}

const bool installed = (installWindows(), true);

}  // namespace

}  // namespace exceldatos

// Referenced by the link options of the library, so that every program that links it installs
// the windows.
extern "C" void exceldatos_component_windows() {}
