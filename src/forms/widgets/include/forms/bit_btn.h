#pragma once

#include <QPushButton>

namespace forms {

class TDialog;

// A push button with the stock picture of its kind. Inside a TDialog, an OK button is the
// default button (Enter presses it) and ends the dialog with mrOk; a Cancel button is the
// dialog's cancel button (Escape presses it) and ends it with mrCancel. The caption may carry an
// access key ("&Aceptar" answers Alt+A). Click handlers connected later run after the result is
// set, before the modal loop returns.
class TBitBtn : public QPushButton {
    Q_OBJECT
  public:
    enum TBitBtnKind { bkOK, bkCancel };

    TBitBtn(TBitBtnKind kind, const QString& caption, TDialog* dialog);

    TBitBtnKind Kind() const { return kind_; }

  private:
    TBitBtnKind kind_;
};

}  // namespace forms
