#include "app/save_dialog.h"

#include <QFileDialog>
#include <QWidget>

namespace app {

TSaveDialog::TSaveDialog(QObject* owner) : QObject(owner) {}

QWidget* TSaveDialog::ownerWindow() const {
    auto* w = qobject_cast<QWidget*>(parent());
    return w ? w->window() : nullptr;
}

bool TSaveDialog::Execute() {
    QFileDialog dialog(ownerWindow(), title_);
    dialog.setObjectName("sdiaDialog");
    // The dialog of this application, the same on every desktop, rather than the desktop's own.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExt_);
    if (!filter_.isEmpty()) dialog.setNameFilter(filter_);
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName_ = dialog.selectedFiles().constFirst();
    return true;
}

}  // namespace app
