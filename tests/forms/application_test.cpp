/*
 * Checks that an exception thrown by a handler ends up as a message text and the program carries
 * on. Each test catches the texts in a MessageRecorder; two tests attach a throwing member
 * function through ConnectHandler, and one throws from event() itself. The last test nests a
 * recorder inside a hand-made presenter.
 */
#include "forms/application.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "forms/dialog.h"
#include "forms/message.h"
#include "forms_test/answer_modal.h"

TEST(ErrorHandler, ShowsTheTextOfAnEscapedExceptionAndGoesOn) {
    forms::MessageRecorder messages;
    QPushButton button("Conectar");
    int clicks = 0;
    struct Host : QObject {
        int* clicks;
        void click() {
            ++*clicks;
            throw std::runtime_error("'abc' is not a valid integer value");
        }
    } host;
    // The click handler dereferences this pointer, so it has to be set before the first click.
    host.clicks = &clicks;
    forms::ConnectHandler(&button, &QPushButton::clicked, &host, &Host::click);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // Two equal texts show that the connection outlives the first exception and that each click is
    // reported separately.
    EXPECT_EQ(messages.texts, std::vector<std::string>(2, "'abc' is not a valid integer value"));
}

TEST(ErrorHandler, AnExceptionInsideAModalDialogLeavesTheDialogRunning) {
    forms::MessageRecorder messages;
    forms::TDialog dlg;
    auto* button = new QPushButton("Fuente", &dlg);
    struct Host : QObject {
        void click() { throw std::runtime_error("boom"); }
    } host;
    forms::ConnectHandler(button, &QPushButton::clicked, &host, &Host::click);
    // This only queues the answer, so it must come before ShowModal, which blocks until the lambda
    // sets a modal result.
    forms_test::answerModal([&](QWidget&) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        dlg.SetModalResult(forms::mrOk);
    });
    EXPECT_EQ(dlg.ShowModal(), forms::mrOk);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"boom"});
}

TEST(ErrorHandler, CatchesAnExceptionEscapingAnEventAtDispatch) {
    // The backstop for handlers not connected through ConnectHandler.
    struct Thrower : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw std::runtime_error("Error en el evento");
            return QObject::event(e);
        }
    } thrower;
    forms::MessageRecorder messages;
    // The event queue takes ownership of the event; sendPostedEvents then delivers it at once,
    // without a running event loop.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error en el evento"});
}

TEST(Messages, RecorderRestoresThePreviousPresenter) {
    std::vector<std::string> outer;
    auto previous = forms::setMessagePresenter([&](const std::string& t) { outer.push_back(t); });
    {
        forms::MessageRecorder inner;
        forms::ShowMessage("No se puede abrir Excel");
        EXPECT_EQ(inner.texts, std::vector<std::string>{"No se puede abrir Excel"});
    }
    forms::ShowMessage("Error en comunicacion");
    // The presenter holds a reference to outer, so the former one goes back before outer is
    // destroyed.
    forms::setMessagePresenter(previous);
    EXPECT_EQ(outer, std::vector<std::string>{"Error en comunicacion"});
}
