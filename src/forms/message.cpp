#include "forms/message.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

namespace {

void showBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MessagePresenter& presenter() {
    static MessagePresenter current = showBox;
    return current;
}

}  // namespace

void ShowMessage(const std::string& text) {
    presenter()(text);
}

MessagePresenter setMessagePresenter(MessagePresenter p) {
    MessagePresenter previous = std::move(presenter());
    presenter() = p ? std::move(p) : MessagePresenter(showBox);
    return previous;
}

MessageRecorder::MessageRecorder()
    : previous_(setMessagePresenter([this](const std::string& t) { texts.push_back(t); })) {}

MessageRecorder::~MessageRecorder() {
    setMessagePresenter(std::move(previous_));
}

}  // namespace forms
