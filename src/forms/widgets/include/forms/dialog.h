#pragma once

#include <QDialog>

#include "forms/modal_result.h"

class QAbstractButton;

namespace forms {

// A modal dialog that ends with a modal result: OK-kind buttons end it with mrOk (1); Escape,
// the close box and the cancel button end it with mrCancel (2). When a cancel button is set,
// Escape clicks it, so its own click handlers run as well.
class TDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TDialog(QWidget* parent = nullptr);

    // Shows the dialog modally and returns its modal result.
    int ShowModal();
    // Setting a result other than mrNone closes a dialog that is being shown.
    void SetModalResult(int result);
    int ModalResult() const { return result(); }

    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    // Places the window at the centre of its screen each time it is shown.
    void setCenteredOnScreen(bool on) { centered_ = on; }

    void accept() override { SetModalResult(mrOk); }
    void reject() override { SetModalResult(mrCancel); }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    QAbstractButton* cancelButton_ = nullptr;
    bool centered_ = false;
};

}  // namespace forms
