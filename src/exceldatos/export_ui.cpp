#include "exceldatos/export_ui.h"

#include <QCoreApplication>
#include <chrono>

#include "exceldatos/console_export_ui.h"

namespace exceldatos {

namespace {

// A pass over the event queue costs microseconds even when it is empty, which an export pays
// once per record. Messages that wait are handled at once on the first call, and then at most
// once per interval: nobody can tell a few milliseconds' delay, and an empty pass is skipped.
constexpr auto kMessageInterval = std::chrono::milliseconds(5);

}  // namespace

void ExportUi::ProcessMessages() {
    if (!QCoreApplication::instance()) return;
    static std::chrono::steady_clock::time_point last{};
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kMessageInterval) return;
    QCoreApplication::processEvents();
    last = std::chrono::steady_clock::now();
}

bool ExportUi::EditParams(TParamValues&) {
    return false;
}

namespace {

WindowUiFactory& windowUiFactory() {
    static WindowUiFactory factory;
    return factory;
}

}  // namespace

void SetWindowUiFactory(WindowUiFactory factory) {
    windowUiFactory() = std::move(factory);
}

std::unique_ptr<ExportUi> MakeDefaultExportUi() {
    if (windowUiFactory())
        if (std::unique_ptr<ExportUi> ui = windowUiFactory()()) return ui;
    return std::make_unique<ConsoleExportUi>();
}

}  // namespace exceldatos
