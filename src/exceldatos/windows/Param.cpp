/*
 * Builds the dialog in which the export parameters are edited and moves them in and out of its
 * controls. Load fills the controls from a TParamValues and Store reads them back into a new one;
 * in between, the controls and the two font dialogs are the only place where the edits live.
 * Accepting or cancelling only sets the modal result, so the caller has to call Store itself. The
 * sample labels follow the fonts after Load and after each confirmed font choice.
 */
#include "exceldatos/Param.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "forms/bit_btn.h"
#include "forms/font_dialog.h"
#include "forms/modal_result.h"
#include "forms/qt_font.h"
#include "forms/str_to_int.h"

namespace exceldatos {

namespace {

// Creates a control, with the constructor's own arguments at the end of the call and the parent
// passed last to the constructor. The parent owns the result, so nothing here deletes it.
// Positions are relative to the parent: rbNewExcel at 8, 16 in a group box at 8, 8 lies at 16, 24
// in the dialog.
template <class W, class... A>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height, A&&... a) {
    W* w = new W(std::forward<A>(a)..., parent);
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

// Takes only a position, because the label is sized to its text.
QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->move(left, top);
    l->adjustSize();
    return l;
}

}  // namespace

TfrmParam::TfrmParam(QWidget* parent) : forms::TDialog(parent) {
    setObjectName("frmParam");
    setWindowTitle(QString::fromUtf8("Parámetros"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The last check box starts at 434 and is 17 high, so it ends at 451 of 460. Another row below
    // it needs a taller dialog.
    setFixedSize(240, 460);
    forms::applyTo(forms::TFont(), *this);

    // The four radio buttons share this box as parent, which makes them exclusive: checking one
    // unchecks the others.
    gbExcel = place<QGroupBox>(this, "gbExcel", 8, 8, 217, 65, "Excel");
    rbNewExcel = place<QRadioButton>(gbExcel, "rbNewExcel", 8, 16, 97, 17, "Nuevo Excel");
    rbNewBook = place<QRadioButton>(gbExcel, "rbNewBook", 112, 16, 97, 17, "Nuevo Libro");
    rbNewSheet = place<QRadioButton>(gbExcel, "rbNewSheet", 8, 32, 97, 17, "Nueva Hoja");
    rbActive = place<QRadioButton>(gbExcel, "rbActive", 112, 32, 97, 17, "Hoja Actual");
    rbNewExcel->setChecked(true);

    gbTitulo = place<QGroupBox>(this, "gbTitulo", 8, 80, 217, 97, "Titulo");
    chTitle = place<QCheckBox>(gbTitulo, "chTitle", 16, 16, 97, 17, QString::fromUtf8("Título"));
    btnFontTitle = place<QPushButton>(gbTitulo, "btnFontTitle", 137, 12, 75, 25, "Fuente");
    LTitle = label(gbTitulo, "LTitle", "Ejemplo", 8, 48);
    chTitle->setChecked(true);

    gbCondition =
        place<QGroupBox>(this, "gbCondition", 8, 180, 217, 97, QString::fromUtf8("Condición"));
    chCondition = place<QCheckBox>(gbCondition, "chCondition", 16, 16, 97, 17, "Condicion");
    btnFontCondition =
        place<QPushButton>(gbCondition, "btnFontCondition", 137, 12, 75, 25, "Fuente");
    Lcondition = label(gbCondition, "Lcondition", "Ejemplo", 8, 48);
    chCondition->setChecked(true);

    chBarTitle = place<QCheckBox>(this, "chBarTitle", 16, 285, 121, 17, "Cabecera campos");
    chBarTitle->setChecked(true);
    Label1 = label(this, "Label1", "Comienzo :", 16, 313);
    Label2 = label(this, "Label2", "X:", 72, 313);
    sx = place<QLineEdit>(this, "sx", 84, 309, 33, 21, "-1");
    Label3 = label(this, "Label3", "Y:", 121, 313);
    sy = place<QLineEdit>(this, "sy", 133, 309, 33, 21, "-1");
    // Bold text is wider than what label() measured, so the size is taken again.
    for (QLabel* l : {Label2, Label3}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->adjustSize();
    }

    btnAceptar = new forms::TBitBtn(forms::TBitBtn::bkOK, "Aceptar", this);
    btnAceptar->setObjectName("btnAceptar");
    btnAceptar->setGeometry(32, 337, 75, 25);
    btnCancelar = new forms::TBitBtn(forms::TBitBtn::bkCancel, "Cancelar", this);
    btnCancelar->setObjectName("btnCancelar");
    btnCancelar->setGeometry(128, 337, 75, 25);

    // The options that shape the exported table, below the buttons; unticked until asked for.
    chAutoFit =
        place<QCheckBox>(this, "chAutoFit", 16, 374, 209, 17, "Ajustar el ancho de las columnas");
    chFreezeHeader =
        place<QCheckBox>(this, "chFreezeHeader", 16, 394, 209, 17, "Inmovilizar el encabezado");
    chAutoFilter =
        place<QCheckBox>(this, "chAutoFilter", 16, 414, 209, 17, "Autofiltro en el encabezado");
    chTypedValues =
        place<QCheckBox>(this, "chTypedValues", 16, 434, 209, 17, "Valores con su tipo");

    // Each dialog holds its chosen font between Load and Store, not just while it is open.
    fdTitle = new forms::TFontDialog(this);
    fdCondition = new forms::TFontDialog(this);

    // Tab order: the group boxes (0-2), the buttons (3, 4), then the header check box and
    // the two start-cell edits (5-7), then the table options.
    QWidget* order[] = {
        rbNewExcel,  rbNewBook,        rbNewSheet,     rbActive,     chTitle,      btnFontTitle,
        chCondition, btnFontCondition, btnAceptar,     btnCancelar,  chBarTitle,   sx,
        sy,          chAutoFit,        chFreezeHeader, chAutoFilter, chTypedValues};
    // Each call links one pair, so the pairs must be set from first to last; the 17 controls take
    // 16 calls.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(btnFontTitle, &QPushButton::clicked, this, &TfrmParam::btnFontTitleClick);
    connect(btnFontCondition, &QPushButton::clicked, this, &TfrmParam::btnFontConditionClick);
    connect(btnAceptar, &QPushButton::clicked, this, &TfrmParam::btnAceptarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmParam::btnCancelarClick);
    FormCreate();
}

// The label does not resize itself when its font changes, so a larger font would be cut off
// without adjustSize.
void TfrmParam::ShowSample(QLabel& label, const forms::TFontDialog& dialog) {
    forms::applyTo(*dialog.Font(), label);
    label.adjustSize();
}

// The order of modes gives formaAper its meaning and must match the chain of tests in Store. A
// value outside 0 to 3 leaves the current choice as it is.
void TfrmParam::Load(const TParamValues& v) {
    QRadioButton* modes[] = {rbNewExcel, rbNewBook, rbNewSheet, rbActive};
    if (v.formaAper >= 0 && v.formaAper < 4) modes[v.formaAper]->setChecked(true);
    chTitle->setChecked(v.title);
    chCondition->setChecked(v.condition);
    chBarTitle->setChecked(v.titleBar);
    chAutoFit->setChecked(v.autoFit);
    chFreezeHeader->setChecked(v.freezeHeader);
    chAutoFilter->setChecked(v.autoFilter);
    chTypedValues->setChecked(v.typedValues);
    auto toDialog = [](const TParamValues::Font& from, forms::TFont& to) {
        to.SetName(from.name);
        to.SetSize(from.size);
        to.SetStyle(from.style);
        to.SetColor(from.color);
    };
    toDialog(v.fontTitle, *fdTitle->Font());
    toDialog(v.fontCondition, *fdCondition->Font());
    ShowSample(*Lcondition, *fdCondition);
    ShowSample(*LTitle, *fdTitle);
    sx->setText(QString::number(v.x));
    sy->setText(QString::number(v.y));
}

// Not const, because an empty coordinate is replaced by -1 in the edit itself, where the user sees
// it. Any other text, blanks included, goes to StrToInt as typed.
TParamValues TfrmParam::Store() {
    if (sx->text().isEmpty()) sx->setText("-1");
    if (sy->text().isEmpty()) sy->setText("-1");
    TParamValues v;
    v.x = forms::StrToInt(sx->text().toStdString());
    v.y = forms::StrToInt(sy->text().toStdString());
    // The last branch needs no test, as it stands for rbActive, the one button left in the
    // exclusive group.
    if (rbNewExcel->isChecked())
        v.formaAper = 0;
    else if (rbNewBook->isChecked())
        v.formaAper = 1;
    else if (rbNewSheet->isChecked())
        v.formaAper = 2;
    else
        v.formaAper = 3;
    auto fromDialog = [](const forms::TFont& from) {
        return TParamValues::Font{from.Name(), from.Size(), from.Style(), from.Color()};
    };
    v.fontTitle = fromDialog(*fdTitle->Font());
    v.fontCondition = fromDialog(*fdCondition->Font());
    v.title = chTitle->isChecked();
    v.condition = chCondition->isChecked();
    v.titleBar = chBarTitle->isChecked();
    v.autoFit = chAutoFit->isChecked();
    v.freezeHeader = chFreezeHeader->isChecked();
    v.autoFilter = chAutoFilter->isChecked();
    v.typedValues = chTypedValues->isChecked();
    return v;
}

// Centres the dialog on every show, so a position the user dragged it to is not kept. In an
// available area of 1920 by 1040, a frame of 240 by 460 lands at about 840, 290. Without a primary
// screen the position is left alone.
void TfrmParam::showEvent(QShowEvent* e) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    forms::TDialog::showEvent(e);
}

// Runs at the end of the constructor, so a step added here finds the controls made and connected.
void TfrmParam::FormCreate() {}

// When the font dialog is not confirmed the sample stays as it was. The chosen font remains in
// fdTitle, where Store picks it up.
void TfrmParam::btnFontTitleClick() {
    if (fdTitle->Execute(this)) ShowSample(*LTitle, *fdTitle);
}

void TfrmParam::btnFontConditionClick() {
    if (fdCondition->Execute(this)) ShowSample(*Lcondition, *fdCondition);
}

// The edits are not read or checked here; a coordinate that is not a number comes up only when
// Store converts it.
void TfrmParam::btnAceptarClick() {
    SetModalResult(forms::mrOk);
}

// The controls keep what was edited, so the earlier values return only through another Load.
void TfrmParam::btnCancelarClick() {
    SetModalResult(forms::mrCancel);
}

}  // namespace exceldatos
