/*
 * Builds an OK or Cancel button that ends its dialog with the matching modal result. OK becomes
 * the default button, pressed by Enter; Cancel is registered with the dialog, which must not be
 * null.
 */
#include "forms/bit_btn.h"

#include <QStyle>

#include "forms/dialog.h"

namespace forms {

TBitBtn::TBitBtn(TBitBtnKind kind, const QString& caption, TDialog* dialog)
    : QPushButton(caption, dialog), kind_(kind) {
    const bool ok = kind == bkOK;
    setIcon(style()->standardIcon(ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
    if (ok)
        setDefault(true);
    else
        dialog->setCancelButton(this);
    const int result = ok ? mrOk : mrCancel;
    connect(this, &QPushButton::clicked, dialog,
            [dialog, result] { dialog->SetModalResult(result); });
}

}  // namespace forms
