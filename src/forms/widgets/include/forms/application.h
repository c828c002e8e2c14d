#pragma once

#include <QApplication>
#include <functional>

namespace forms {

// Whether windows can be shown: a QApplication exists (not merely a QCoreApplication).
bool HaveWidgets();

// Runs an event handler. An exception that escapes it is shown with ShowMessage and the program
// goes on, as the application-wide handler does.
void RunHandler(const std::function<void()>& handler);

// Connects a signal to a handler method of receiver through RunHandler. Qt's signal dispatch is
// not written for exceptions passing through it (an input event being delivered is leaked, for
// one), so every handler a user can trigger is connected this way; TApplication::notify stays as
// the backstop for the rest.
template <class Sender, class Signal, class Receiver, class Method>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       Method method) {
    return QObject::connect(sender, signal, receiver, [receiver, method](auto&&...) {
        RunHandler([&] { (receiver->*method)(); });
    });
}

// The application object with the application-wide error handler: an exception that escapes an
// event handler (a click, a menu action, a timer) is caught where the event is dispatched, its
// text is shown with ShowMessage, and the program goes on. Create one instead of QApplication.
class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace forms
