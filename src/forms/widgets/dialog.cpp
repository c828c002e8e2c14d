/*
 * Runs a modal dialog whose buttons end it by setting a modal result, which ShowModal then
 * returns. Escape goes through the cancel button when there is an enabled one.
 */
#include "forms/dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScreen>

#include "forms/qt_font.h"

namespace forms {

TDialog::TDialog(QWidget* parent) : QDialog(parent) {
    UseDesignFaces();
}

int TDialog::ShowModal() {
    setResult(mrNone);
    return exec();
}

void TDialog::SetModalResult(int r) {
    // mrNone only resets the result; done() would close the dialog.
    if (r == mrNone) {
        setResult(mrNone);
        return;
    }
    done(r);
}

void TDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && cancelButton_ &&
        cancelButton_->isEnabled()) {
        // Clicking, rather than rejecting directly, runs whatever is connected to the button.
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace forms

namespace forms {

void TDialog::showEvent(QShowEvent* e) {
    // Runs on every show, so a centred dialog that was moved returns to the middle of its screen's
    // available area.
    if (centered_ && screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(e);
}

}  // namespace forms
