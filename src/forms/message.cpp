/*
 * Routes each message to the installed presenter or, when that is empty, to the default one, which
 * starts as a line on standard error. Both are process-wide and unlocked.
 */
#include "forms/message.h"

#include <cstdio>

namespace forms {

namespace {

// Where a message goes in a program without windows: a line of its own on standard error.
void writeLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

MessagePresenter& defaultPresenter() {
    // Function-local statics are built on first use, so a presenter can be installed even during
    // static initialisation elsewhere.
    static MessagePresenter current = writeLine;
    return current;
}

MessagePresenter& presenter() {
    static MessagePresenter current;
    return current;
}

}  // namespace

void ShowMessage(const std::string& text) {
    (presenter() ? presenter() : defaultPresenter())(text);
}

MessagePresenter setMessagePresenter(MessagePresenter p) {
    MessagePresenter previous = std::move(presenter());
    presenter() = std::move(p);
    return previous;
}

MessagePresenter setDefaultMessagePresenter(MessagePresenter p) {
    MessagePresenter previous = std::move(defaultPresenter());
    // The default must never be empty, because ShowMessage calls it without a check.
    defaultPresenter() = p ? std::move(p) : MessagePresenter(writeLine);
    return previous;
}

MessageRecorder::MessageRecorder()
    : previous_(setMessagePresenter([this](const std::string& t) { texts.push_back(t); })) {}

// Puts back what was installed at construction, so nested recorders must end in reverse order.
MessageRecorder::~MessageRecorder() {
    setMessagePresenter(std::move(previous_));
}

}  // namespace forms
