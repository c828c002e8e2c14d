/*
 * Builds the dialog at fixed pixel positions and keeps its data in the two list widgets
 * themselves, with no separate model. The constructor sets font and colours and then creates the
 * controls, so both lists exist as soon as a caller wants to fill them. Clicks on the four
 * transfer buttons end in two helpers that take a source and a target list, so both directions
 * share the same code. Callers exchange plain strings with the lists through static helpers,
 * before and after the dialog runs.
 */
#include "exceldatos/fields.h"

#include <QStyledItemDelegate>

#include "forms/qt_color.h"
#include "forms/qt_font.h"

namespace exceldatos {

namespace {

// List rows 13 pixels high.
class FixedRowHeight : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

QLabel* boldLabel(const QString& caption, QRect r, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    // Starts from the font the label already has, so that the weight alone differs.
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(r);
    return label;
}

QListWidget* listBox(QRect r, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    // The view does not take ownership of a delegate; the list as parent deletes it.
    list->setItemDelegate(new FixedRowHeight(list));
    list->setGeometry(r);
    return list;
}

QPushButton* button(const QString& caption, QRect r, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // An auto-default button in a QDialog would react to Enter while it has the focus.
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

// Returns the pointer with its own type, so that a control can be created, named and assigned in
// one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

TfrmFields::TfrmFields(QWidget* parent) : forms::TDialog(parent) {
    setObjectName("frmFields");
    setWindowTitle("Campos a exportar");
    // The client area of a 304 x 275 window with a sizeable frame and a caption bar.
    resize(296, 248);
    setCenteredOnScreen(true);
    setFont(forms::toQFont(forms::TFont()));
    QPalette p = palette();
    p.setColor(QPalette::Window, forms::toQColor(forms::clBtnFace));
    setPalette(p);
    setAutoFillBackground(true);
    createControls();
}

void TfrmFields::createControls() {
    Label1 = named(boldLabel("Disponibles :", {3, 2, 74, 13}, this), "Label1");
    Label2 = named(boldLabel("Actuales :", {171, 2, 58, 13}, this), "Label2");
    L1 = named(listBox({0, 17, 121, 185}, this), "L1");
    L2 = named(listBox({168, 17, 121, 185}, this), "L2");
    B1 = named(button(">>", {128, 49, 33, 25}, this), "B1");
    B2 = named(button(">", {128, 81, 33, 25}, this), "B2");
    B3 = named(button("<", {128, 113, 33, 25}, this), "B3");
    B4 = named(button("<<", {128, 145, 33, 25}, this), "B4");
    btnAceptar = named(new forms::TBitBtn(forms::TBitBtn::bkOK, "&Aceptar", this), "btnAceptar");
    btnAceptar->setGeometry(48, 215, 75, 25);
    btnCancelar =
        named(new forms::TBitBtn(forms::TBitBtn::bkCancel, "&Cancelar", this), "btnCancelar");
    btnCancelar->setGeometry(168, 215, 75, 25);
    QWidget* order[] = {L1, L2, B1, B2, B3, B4, btnAceptar, btnCancelar};
    // Links neighbours pairwise, L1 to L2, then L2 to B1 and so on; the array alone decides the
    // tab sequence.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    connect(B1, &QPushButton::clicked, this, &TfrmFields::B1Click);
    connect(B2, &QPushButton::clicked, this, &TfrmFields::B2Click);
    connect(B3, &QPushButton::clicked, this, &TfrmFields::B3Click);
    connect(B4, &QPushButton::clicked, this, &TfrmFields::B4Click);
}

void TfrmFields::B1Click() {
    moveAll(L1, L2);
}
void TfrmFields::B2Click() {
    moveSelected(L1, L2);
}
void TfrmFields::B3Click() {
    moveSelected(L2, L1);
}
void TfrmFields::B4Click() {
    moveAll(L2, L1);
}

// Carries over the text alone, not icons or item data. With a, b in the source and c in the
// target, the target ends as c, a, b and the source is empty.
void TfrmFields::moveAll(QListWidget* from, QListWidget* to) {
    const int count = from->count();
    for (int i = 0; i < count; ++i) to->addItem(from->item(i)->text());
    from->clear();
}

void TfrmFields::moveSelected(QListWidget* from, QListWidget* to) {
    QListWidgetItem* item = from->currentItem();
    // A list can have a current item that is not selected, so both are checked; without a
    // selection the click does nothing.
    if (!item || !item->isSelected()) return;
    to->addItem(item->text());
    // takeItem() hands the item over to the caller, which must delete it. The text has to be
    // copied before this.
    delete from->takeItem(from->row(item));
    // Removing a row can make a neighbour current. Resetting both states means that another click
    // moves nothing until the user picks a row again.
    from->clearSelection();
    from->setCurrentRow(-1);
}

std::vector<std::string> TfrmFields::Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Replaces the content instead of appending to it.
void TfrmFields::SetItems(QListWidget* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& s : items) AddItem(list, s);
}

void TfrmFields::AddItem(QListWidget* list, const std::string& item) {
    list->addItem(QString::fromStdString(item));
}

}  // namespace exceldatos
