#include "app/program.h"

#include <QtGlobal>
#include <exception>
#include <string>

#include "app/Form1.h"
#include "forms/application.h"
#include "forms/message.h"
#include "providers/providers.h"
#include "spreadsheet/application.h"

namespace app {

bool ServeSpreadsheet() {
    const std::string chosen = qEnvironmentVariable("EXCELDATOS_SPREADSHEET").toStdString();
    try {
        providers::serve(providers::providerFromEnvironment(),
                         providers::connectionFromEnvironment());
        return true;
    } catch (const std::exception& e) {
        forms::ShowMessage("EXCELDATOS_SPREADSHEET=" + chosen + ": " + e.what());
    }
    return false;
}

std::unique_ptr<TForm1> CreateMainWindow() {
    try {
        return std::make_unique<TForm1>();
    } catch (const std::exception& e) {
        forms::ShowMessage(e.what());
    }
    return nullptr;
}

int Run(forms::TApplication& application) {
    if (!ServeSpreadsheet()) return 1;
    std::unique_ptr<TForm1> form = CreateMainWindow();
    if (!form) return 1;
    // The program ends with the main window, which closes once every spreadsheet of the process
    // has closed: ending does not wait for the other top-level windows to agree. A LibreOffice
    // Calc runs in a process of its own: the component closes the one it started, and one it
    // attached to runs on.
    application.setQuitOnLastWindowClosed(false);
    form->OnCloseQuery = [] { return spreadsheet::quitAll(); };
    QObject::connect(form.get(), &TForm1::closed, &application, [] { QCoreApplication::exit(0); });
    form->show();
    const int status = application.exec();
    form.reset();
    return status;
}

}  // namespace app
