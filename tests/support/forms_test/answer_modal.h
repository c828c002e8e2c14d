#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace forms_test {

// Answers the next modal dialog: once it is shown and active, answer runs with it (find its
// controls by object name and click them with QTest). Call before the code that opens the
// dialog. A dialog that the answer leaves open fails the test and is closed after a few seconds,
// so that a wrong answer cannot hang the run.
inline void answerModal(std::function<void(QWidget&)> answer, int attempts = 200) {
    QTimer::singleShot(5, [answer = std::move(answer), attempts]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            answer(*w);
            QPointer<QWidget> guard(w);
            QTimer::singleShot(3000, [guard] {
                if (!guard || !guard->isVisible() || QApplication::activeModalWidget() != guard)
                    return;
                ADD_FAILURE() << "the answer left the dialog open";
                if (auto* d = qobject_cast<QDialog*>(guard.data())) d->done(0);
            });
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
