/*
 * Offers a column's values as a check list and reports the unchecked ones through chosen. Row 0 is
 * the entry for all values and the rows after it are the values themselves, an order that toggle
 * and accept depend on. Check marks are the only state: nothing is reported until accept reads
 * them, so closing in any other way changes nothing.
 */
#include "viewer/filter_popup.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace spreadsheet {

FilterPopup::FilterPopup(QWidget* parent, int column, const QStringList& values,
                         const QSet<QString>& hidden)
    : QFrame(parent, Qt::Popup), list_(new QListWidget), column_(column) {
    setObjectName("filterPopup");
    // The popup deletes itself on closing, whether accepted or not, so its creator keeps no
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    list_->setObjectName("filterValues");
    auto add = [this](const QString& text, bool checked) {
        auto* item = new QListWidgetItem(text, list_);
        // Without the user-checkable flag Qt does not flip the box itself. toggle does it for a
        // click anywhere on the row, and a click on the box is not counted twice.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    add(kSelectAll, hidden.isEmpty());
    // An empty value would be an unreadable row, so it is shown as kBlanks; valueOf turns it back.
    for (const QString& value : values)
        add(value.isEmpty() ? kBlanks : value, !hidden.contains(value));
    connect(list_, &QListWidget::itemClicked, this, &FilterPopup::toggle);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterPopup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(220, 260);
}

QString FilterPopup::valueOf(int row) const {
    QString text = list_->item(row)->text();
    return text == kBlanks ? QString() : text;
}

void FilterPopup::toggle(QListWidgetItem* item) {
    // The new state is the opposite of the clicked row's. Row 0 hands it to all rows, itself
    // included, while a click on a value leaves row 0 as it was.
    const Qt::CheckState state = item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    if (list_->row(item) == 0)
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(state);
    else
        item->setCheckState(state);
}

void FilterPopup::accept() {
    QSet<QString> hidden;
    // Starts at 1 to leave out the entry for all values. With everything checked the set is empty,
    // and it is still sent, which is how a filter is lifted.
    for (int i = 1; i < list_->count(); ++i)
        if (list_->item(i)->checkState() != Qt::Checked) hidden.insert(valueOf(i));
    emit chosen(column_, hidden);
    close();
}

}  // namespace spreadsheet
