#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace forms_test {

// Answers the next modal dialog: once it is shown, answer runs with it (find its controls by
// object name and click them with QTest). Call before the code that opens the dialog.
inline void answerModal(std::function<void(QWidget&)> answer, int attempts = 200) {
    QTimer::singleShot(5, [answer = std::move(answer), attempts]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            answer(*w);
        } else if (attempts > 0) {
            answerModal(std::move(answer), attempts - 1);
        } else {
            ADD_FAILURE() << "no modal dialog was shown";
        }
    });
}

// The child of w with the given object name; fails the test when there is none.
template <class T>
T& child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    if (!c) throw std::runtime_error(std::string("no control named ") + name);
    return *c;
}

}  // namespace forms_test
