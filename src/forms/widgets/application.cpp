/*
 * Turns exceptions that escape event handlers into messages, either around one handler or around
 * the dispatch of any event. Both paths share one function that rethrows the current exception to
 * learn its type.
 */
#include "forms/application.h"

#include <exception>

#include "forms/message.h"

namespace forms {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HaveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {
void ShowCurrentException() {
    try {
        // Valid only inside a catch block; with no exception in flight, this ends the program.
        throw;
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    } catch (...) {
        ShowMessage(
            QCoreApplication::translate("forms", "An unexpected error occurred.").toStdString());
    }
}
}  // namespace

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    // An event whose handler threw is reported as not handled.
    return false;
}

}  // namespace forms
