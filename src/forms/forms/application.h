#pragma once

#include <QApplication>

namespace forms {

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
