#include "app/save_dialog.h"

#include <QFileDialog>
#include <QRegularExpression>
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
    // A name typed without extension takes the one of the file type chosen, when it names one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
        const QRegularExpressionMatch match = single.match(filter);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : defaultExt_);
    });
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName_ = dialog.selectedFiles().constFirst();
    return true;
}

}  // namespace app
