/*
 * Delivers events inside a try block, so an exception from a handler ends in a message box instead
 * of leaving the event loop.
 */
#include "forms/application.h"

#include <exception>

#include "forms/message.h"

namespace forms {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    } catch (...) {
        ShowMessage("An unexpected error occurred.");
    }
    return false;
}

}  // namespace forms
