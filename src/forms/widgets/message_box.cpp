#include <QMessageBox>

#include "forms/application.h"
#include "forms/message.h"

namespace forms {

namespace {

// The message box shown instead of the line on standard error while a QApplication exists.
void installMessageBox() {
    static MessagePresenter withoutWindows;
    withoutWindows = setDefaultMessagePresenter([](const std::string& text) {
        if (!HaveWidgets()) return withoutWindows(text);
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                        QString::fromStdString(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
}

const bool installed = (installMessageBox(), true);

}  // namespace

}  // namespace forms

// Referenced by the link options of the library, so that every program that links it installs
// the message box.
extern "C" void exceldatos_forms_widgets() {}
