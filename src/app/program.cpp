#include "app/program.h"

#include <exception>

#include "app/Form1.h"
#include "forms/application.h"
#include "forms/message.h"
#include "spreadsheet/application.h"

namespace app {

std::unique_ptr<TForm1> CreateMainWindow() {
    try {
        return std::make_unique<TForm1>();
    } catch (const std::exception& e) {
        forms::ShowMessage(e.what());
    }
    return nullptr;
}

int Run(forms::TApplication& application) {
    spreadsheet::registerApplication();
    std::unique_ptr<TForm1> form = CreateMainWindow();
    if (!form) return 1;
    // The program ends with the main window, which closes once every spreadsheet of the process
    // has closed: ending does not wait for the other top-level windows to agree.
    application.setQuitOnLastWindowClosed(false);
    form->OnCloseQuery = [] { return spreadsheet::quitAll(); };
    QObject::connect(form.get(), &TForm1::closed, &application, [] { QCoreApplication::exit(0); });
    form->show();
    const int status = application.exec();
    form.reset();
    return status;
}

}  // namespace app
