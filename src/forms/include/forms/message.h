#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {

// Shows one text in a modal message box with an OK button, through the current presenter.
void ShowMessage(const std::string& text);

// Who shows messages. The default presenter writes the text to standard error; a program that
// links the window library (forms_widgets) gets a modal message box titled with the
// application's name instead, while a QApplication exists. Tests put a recorder in its place.
using MessagePresenter = std::function<void(const std::string& text)>;
// Installs a presenter (an empty one restores the default) and returns the previous one.
MessagePresenter setMessagePresenter(MessagePresenter presenter);
// Replaces the default presenter (an empty one restores standard error) and returns the
// previous default. The window library calls it once, at start.
MessagePresenter setDefaultMessagePresenter(MessagePresenter presenter);

// Records the texts of every message shown while it lives instead of showing them.
//   forms::MessageRecorder messages;  ...  EXPECT_EQ(messages.texts,
//   (std::vector<std::string>{"..."}));
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> texts;

  private:
    MessagePresenter previous_;
};

}  // namespace forms
