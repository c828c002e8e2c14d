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
    // The spreadsheet's own windows may stay open: the program ends with the main window.
    application.setQuitOnLastWindowClosed(false);
    QObject::connect(form.get(), &TForm1::closed, &application, &QApplication::quit);
    form->show();
    const int status = application.exec();
    form.reset();
    return status;
}

}  // namespace app
