/*
 * Lets the user edit a font in a modal dialog built afresh for each call. The stored font fills
 * the controls, which are then laid out and connected to a live sample. The same reading function
 * serves the sample, through a temporary font, and the final result. The stored font is therefore
 * written only after OK, and cancelling leaves it as it was.
 */
#include "forms/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "forms/bit_btn.h"
#include "forms/dialog.h"
#include "forms/qt_font.h"

namespace forms {

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

constexpr NamedColor kColors[] = {
    {clBlack, "Negro"},        {clMaroon, "Granate"},   {clGreen, "Verde"},
    {clOlive, "Verde oliva"},  {clNavy, "Azul marino"}, {clPurple, "Púrpura"},
    {clTeal, "Verde azulado"}, {clGray, "Gris"},        {clSilver, "Plateado"},
    {clRed, "Rojo"},           {clLime, "Lima"},        {clYellow, "Amarillo"},
    {clBlue, "Azul"},          {clFuchsia, "Fucsia"},   {clAqua, "Aguamarina"},
    {clWhite, "Blanco"},
};

// The controls of one showing of the dialog.
struct Controls {
    // Plain pointers: the dialog owns the widgets through Qt's parent chain, so copies of this
    // struct are cheap but must not be used after the dialog is gone.
    QComboBox* name;
    QSpinBox* size;
    QCheckBox* bold;
    QCheckBox* italic;
    QCheckBox* underline;
    QCheckBox* strikeOut;
    QComboBox* color;
    QLabel* sample;
};

// Returns the widget with its own type, so that creating and naming it fit in one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

QComboBox* colorBox(TColor current, QWidget* parent) {
    auto* box = named(new QComboBox(parent), "cbColor");
    for (const auto& c : kColors) box->addItem(QString::fromUtf8(c.name), c.color);
    int index = box->findData(current);
    // A colour outside the table gets an entry of its own, so accepting the dialog without
    // touching the colour keeps it. The default clWindowText, for example, is listed as "Color del
    // sistema".
    if (index < 0) {
        box->addItem(isSystemColor(current) ? "Color del sistema" : "Personalizado", current);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

Controls build(TDialog& dlg, const TFont& font) {
    Controls c;
    c.name = named(new QComboBox(&dlg), "cbName");
    c.name->setEditable(true);
    c.name->addItems(QFontDatabase::families());
    // Comes after addItems, because filling an empty box selects its first entry. As the box is
    // editable, a face that is not installed still shows under its own name.
    c.name->setCurrentText(QString::fromStdString(font.Name()));
    c.size = named(new QSpinBox(&dlg), "sbSize");
    c.size->setRange(1, 9999);
    // Size() is negative for a positive height: 20 pixels give -15, shown as 15. A height of 0
    // gives size 0, raised to the box's minimum of 1.
    c.size->setValue(std::max(1, std::abs(font.Size())));
    c.bold = named(new QCheckBox("Negrita", &dlg), "chBold");
    c.italic = named(new QCheckBox("Cursiva", &dlg), "chItalic");
    c.underline = named(new QCheckBox("Subrayado", &dlg), "chUnderline");
    c.strikeOut = named(new QCheckBox("Tachado", &dlg), "chStrikeOut");
    c.bold->setChecked(font.Style().testFlag(fsBold));
    c.italic->setChecked(font.Style().testFlag(fsItalic));
    c.underline->setChecked(font.Style().testFlag(fsUnderline));
    c.strikeOut->setChecked(font.Style().testFlag(fsStrikeOut));
    c.color = colorBox(font.Color(), &dlg);
    c.sample = named(new QLabel("AaBbYyZz", &dlg), "lbSample");
    c.sample->setMinimumHeight(48);
    return c;
}

// Overwrites every stored value of the font. The size goes through SetSize, so the resulting
// height is always negative.
void readInto(const Controls& c, TFont& font) {
    font.SetName(c.name->currentText().toStdString());
    font.SetSize(c.size->value());
    TFontStyles s;
    s.setFlag(fsBold, c.bold->isChecked());
    s.setFlag(fsItalic, c.italic->isChecked());
    s.setFlag(fsUnderline, c.underline->isChecked());
    s.setFlag(fsStrikeOut, c.strikeOut->isChecked());
    font.SetStyle(s);
    // The item data holds the TColor itself, so the order and wording of the entries don't matter
    // here.
    font.SetColor(c.color->currentData().toInt());
}

// Arranges the controls that build() made and adds the two buttons. Adding a control to the layout
// of a group box makes that box its parent; it still dies with the dialog.
void layOut(TDialog& dlg, const Controls& c) {
    auto* form = new QFormLayout;
    form->addRow("Fuente:", c.name);
    form->addRow("Tamaño:", c.size);
    auto* style = new QHBoxLayout;
    style->addWidget(c.bold);
    style->addWidget(c.italic);
    form->addRow("Estilo:", style);
    auto* effects = new QGroupBox("Efectos", &dlg);
    auto* fx = new QVBoxLayout(effects);
    fx->addWidget(c.strikeOut);
    fx->addWidget(c.underline);
    fx->addWidget(new QLabel("Color:", effects));
    fx->addWidget(c.color);
    auto* sample = new QGroupBox("Ejemplo", &dlg);
    (new QVBoxLayout(sample))->addWidget(c.sample);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The buttons need the dialog as their constructor argument because a click sets the modal
    // result on it.
    buttons->addWidget(named(new TBitBtn(TBitBtn::bkOK, "Aceptar", &dlg), "btnAceptar"));
    buttons->addWidget(named(new TBitBtn(TBitBtn::bkCancel, "Cancelar", &dlg), "btnCancelar"));
    // Installed on the dialog itself; the layouts added below pass to its ownership, and their
    // widgets become children of the dialog.
    auto* main = new QVBoxLayout(&dlg);
    main->addLayout(form);
    main->addWidget(effects);
    main->addWidget(sample);
    main->addLayout(buttons);
}

void connectSample(TDialog& dlg, const Controls& c) {
    // Captures the struct by value, since the connections outlive this function's reference to it.
    auto update = [c] {
        TFont f;
        readInto(c, f);
        applyTo(f, *c.sample);
    };
    // Draws the sample once by hand, because the controls were filled before any signal was
    // connected.
    update();
    // Having the dialog as context ends these connections when it is destroyed.
    QObject::connect(c.name, &QComboBox::currentTextChanged, &dlg, update);
    QObject::connect(c.size, &QSpinBox::valueChanged, &dlg, update);
    QObject::connect(c.color, &QComboBox::currentIndexChanged, &dlg, update);
    for (QCheckBox* box : {c.bold, c.italic, c.underline, c.strikeOut})
        QObject::connect(box, &QCheckBox::toggled, &dlg, update);
}

}  // namespace

TFontDialog::TFontDialog(QObject* owner) : QObject(owner) {}

bool TFontDialog::Execute(QWidget* parent) {
    TDialog dlg(parent);
    dlg.setWindowTitle("Fuente");
    const Controls c = build(dlg, font_);
    layOut(dlg, c);
    connectSample(dlg, c);
    // Closing the window in any way other than OK also counts as a cancel.
    if (dlg.ShowModal() != mrOk) return false;
    // Must run while dlg is in scope: the controls still hold the choices after the dialog closes,
    // but are destroyed with it.
    readInto(c, font_);
    return true;
}

}  // namespace forms
