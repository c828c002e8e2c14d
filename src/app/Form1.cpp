/*
 * Builds the window by hand and turns each button click into a call on edDatos. The constructor
 * creates the components, then the controls, then the handler links, and loads the design document
 * only after that. The component keeps the real state: handlers read books, sheets and names back
 * from it into lb, lbs and st1, which hold plain text, and a selection travels back to it as that
 * text. Closing goes through closeEvent, which needs edDatos to be idle and CanClose to agree
 * before it emits closed.
 */
#include "app/Form1.h"

#include "forms/application.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "app/save_dialog.h"
#include "app/status_bar.h"
#include "data/data_source.h"
#include "data/table.h"
#include "data_controls/db_grid.h"
#include "data_controls/navigator.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/excel.h"
#include "forms/qt_color.h"
#include "forms/qt_font.h"

namespace app {

namespace {

namespace excel = exceldatos::excel;

// Returns the control in its own type, so that creating, naming and placing it fit in one
// expression.
template <class T>
T* place(T* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}

// Without a focus policy a click leaves the keyboard focus where it was, which is also why
// setTabOrders leaves these buttons out. The height of 17 makes stacked buttons share a border:
// one at 307 reaches 324, and the next starts at 323.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, int left,
                         int top) {
    auto* b = place(new QToolButton(parent), name, left, top, 121, 17);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top) {
    auto* b = place(new QPushButton(caption, parent), name, left, top, 75, 25);
    // With auto-default off, a focused button in a dialog does not become the one that Return
    // presses.
    b->setAutoDefault(false);
    return b;
}

QLabel* whiteLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                   int width) {
    auto* l = place(new QLabel(caption, parent), name, left, top, width, 13);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    // A label does not paint its own background by default; without this the white set in the
    // palette would not show.
    l->setAutoFillBackground(true);
    return l;
}

}  // namespace

// The order of the calls matters. The handlers can be linked only once the buttons exist, and
// FormCreate, which sets texts on those buttons, comes last.
TForm1::TForm1(QWidget* parent) : forms::TForm(parent) {
    setObjectName("Form1");
    setWindowTitle("Exportación de datos a Excel");
    // 481 × 403 outside with the usual frame: the client area is 473 × 376.
    resize(473, 376);
    forms::applyTo(forms::TFont(), *this);
    QPalette p = palette();
    p.setColor(QPalette::Window, forms::toQColor(forms::clBtnFace));
    setPalette(p);
    setAutoFillBackground(true);

    createComponents();
    createControls();
    connectHandlers();
    LoadDesignFile(":/app/Form1.json");
    FormCreate();
}

// The export component goes first, while the window is whole: closing a spreadsheet it started
// may ask the user about unsaved workbooks.
TForm1::~TForm1() {
    delete edDatos;
}

void TForm1::createComponents() {
    Table1 = new data::TTable(this);
    Table1->setObjectName("Table1");
    DataSource1 = new data::TDataSource(this);
    DataSource1->setObjectName("DataSource1");
    edDatos = new exceldatos::TExceldatos(this);
    edDatos->SetName("edDatos");
    // The owner passed here also decides where the dialog opens: Execute shows it over the window
    // of its parent widget.
    sdia = new TSaveDialog(this);
    sdia->setObjectName("sdia");
}

void TForm1::createControls() {
    DBNavigator1 = place(new data_controls::TDBNavigator(this), "DBNavigator1", 16, 1, 240, 25);
    DBNavigator1->setFocusPolicy(Qt::TabFocus);
    DBGrid1 = place(new data_controls::TDBGrid(this), "DBGrid1", 16, 31, 449, 137);
    Label1 = whiteLabel(this, "Label1", "Libros de la conex. actual", 16, 171, 121);
    Label2 = whiteLabel(this, "Label2", "Hojas de la conex. actual", 144, 171, 120);
    lb = place(new QListWidget(this), "lb", 16, 186, 121, 122);
    lbs = place(new QListWidget(this), "lbs", 144, 186, 121, 122);
    // At most one row can be selected, so the selection handlers need to look only at the first
    // selected item.
    for (QListWidget* list : {lb, lbs}) list->setSelectionMode(QAbstractItemView::SingleSelection);
    createButtons();
    createStatusBar();
    // Comes last because it links controls that the calls above create.
    setTabOrders();
}

void TForm1::createButtons() {
    Button5 = speedButton(this, "Button5", "Ver libros", 16, 307);
    SpeedButton1 = speedButton(this, "SpeedButton1", "Seleccionar", 16, 323);
    SpeedButton2 = speedButton(this, "SpeedButton2", "Ver hojas", 144, 307);
    SpeedButton3 = speedButton(this, "SpeedButton3", "Seleccionar", 144, 323);
    Button1 = pushButton(this, "Button1", "Parámetros", 278, 184);
    Button3 = pushButton(this, "Button3", "Campos", 355, 184);
    Button4 = pushButton(this, "Button4", "Conectar", 278, 209);
    Button2 = pushButton(this, "Button2", "Exportar", 355, 209);
    Button6 = pushButton(this, "Button6", "Desconectar", 278, 234);
    Button7 = pushButton(this, "Button7", "Grabar", 392, 320);
}

void TForm1::createStatusBar() {
    st1 = place(new TStatusBar(this), "st1", 0, 357, 473, 19);
    // The order of these calls fixes the indexes used with SetPanelText: 0 is the book and 1 the
    // sheet. The second panel is the last one, so in the 473 wide bar it is stretched from 200 to
    // 273.
    st1->AddPanel(200, "Libro :");
    st1->AddPanel(200, "Hoja :");
}

void TForm1::setTabOrders() {
    QWidget* order[] = {DBGrid1, DBNavigator1, Button1, Button2, lb,
                        Button4, Button3,      lbs,     Button6, Button7};
    // Each call links one pair of neighbours, so the loop starts at 1 and ten controls take nine
    // calls. A control added to the array takes its place in the chain without other changes.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::connectHandlers() {
    forms::ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    forms::ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    forms::ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    forms::ConnectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    forms::ConnectHandler(Button5, &QToolButton::clicked, this, &TForm1::Button5Click);
    forms::ConnectHandler(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    forms::ConnectHandler(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    forms::ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    forms::ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    forms::ConnectHandler(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    // These two handlers belong to no button and are registered under a text name. The compiler
    // does not compare that text with the method, so renaming one means changing the other by
    // hand.
    registerHandler("edDatosExportTitleBarField", &TForm1::edDatosExportTitleBarField);
    registerHandler("edDatosExportDataField", &TForm1::edDatosExportDataField);
}

// Runs after the design document has been applied, so the tool tips set here replace any set
// before.
void TForm1::FormCreate() {
    Button1->setToolTip("Muestra la ventana de\nparámetros de exportación");
    Button3->setToolTip("Muestra la ventana de\nselección de campos para exportar");
    Button4->setToolTip("Realiza una conexión con Excel\nsegún los parámetros");
    Button2->setToolTip(
        "Exporta los datos.\nEn caso de que el componente\nno esté conectado, se conecta");
    Button5->setToolTip("Carga los libros de excel");
    SpeedButton1->setToolTip("Selecciona el libro en Excel");
    SpeedButton2->setToolTip("Carga las hojas del libro\nseleccionado en excel");
    SpeedButton3->setToolTip("Selecciona la hoja en Excel");
}

// --- Refresh steps ------------------------------------------------------------------------

void TForm1::CopyItems(QListWidget* list, const forms::TStringList& items) {
    // Clearing also drops the selection, so after a refresh the user has to pick a row again
    // before a "Seleccionar" button does anything with this list.
    list->clear();
    for (int i = 0; i < items.Count(); ++i) list->addItem(QString::fromStdString(items[i]));
}

// GetBooks first: it also sets the component's current workbook and worksheet.
void TForm1::RefreshLists() {
    CopyItems(lb, edDatos->GetBooks());
    CopyItems(lbs, edDatos->GetSheets());
}

// Asks the workbook for its name at each call and keeps no copy, so a current workbook must exist.
// Callers that refresh everything run RefreshLists first for that reason.
void TForm1::SetBookPanel() {
    const std::string name = edDatos->WorkBook().get(excel::Workbook.Name).toString();
    st1->SetPanelText(0, QString::fromStdString("Libro : " + name));
}

void TForm1::SetSheetPanel() {
    const std::string name = edDatos->WorkSheet().get(excel::Worksheet.Name).toString();
    st1->SetPanelText(1, QString::fromStdString("Hoja : " + name));
}

void TForm1::RefreshPanels() {
    SetBookPanel();
    SetSheetPanel();
}

// --- Button handlers ----------------------------------------------------------------------

void TForm1::Button4Click() {
    edDatos->SetConnected(true);
    edDatos->SetVisible(true);
    // Lists before panels: the GetBooks call inside RefreshLists sets the workbook and worksheet
    // whose names the panels then show.
    RefreshLists();
    RefreshPanels();
}

// The component lets the user interface handle its messages once per record; the buttons and
// the data controls stay disabled meanwhile, so that no other operation runs inside the export
// and the table's cursor is not moved under it.
void TForm1::Button2Click() {
    {
        SetControlsEnabled(false);
        // The inner block ends before the refresh below, and this guard's destructor enables the
        // controls at that point. It does so even when Export throws, in which case the refresh is
        // skipped.
        struct Enable {
            TForm1* form;
            ~Enable() { form->SetControlsEnabled(true); }
        } enableAfterwards{this};
        edDatos->Export("");
    }
    edDatos->SetVisible(true);
    RefreshLists();
    RefreshPanels();
}

// Puts lists and panels back to the look they had at the start. The panel texts are written
// directly, because SetBookPanel and SetSheetPanel would ask a workbook and a worksheet for their
// names after the connection has been closed.
void TForm1::Button6Click() {
    edDatos->SetConnected(false);
    lb->clear();
    lbs->clear();
    st1->SetPanelText(0, "Libro : ");
    st1->SetPanelText(1, "Hoja : ");
}

void TForm1::Button5Click() {
    // Both lists are read again, since GetBooks sets the current workbook and the sheets have to
    // match it.
    RefreshLists();
}

void TForm1::SpeedButton2Click() {
    // Leaves lb alone, so the book selected there stays selected.
    CopyItems(lbs, edDatos->GetSheets());
}

void TForm1::SpeedButton1Click() {
    // Without a connection or a selected row the click does nothing. The test for an empty
    // selection must come before constFirst, which needs at least one item.
    if (!edDatos->Connected() || lb->selectedItems().isEmpty()) return;
    edDatos->SelectBook(lb->selectedItems().constFirst()->text().toStdString());
    RefreshPanels();
    // Read after SelectBook, so that the sheets are those of the book just chosen. RefreshLists is
    // not used here, as refilling lb would lose the user's selection.
    CopyItems(lbs, edDatos->GetSheets());
}

void TForm1::SpeedButton3Click() {
    if (!edDatos->Connected() || lbs->selectedItems().isEmpty()) return;
    edDatos->SelectSheet(lbs->selectedItems().constFirst()->text().toStdString());
    // Choosing a sheet leaves the book as it is, so the first panel needs no update.
    SetSheetPanel();
}

void TForm1::Button1Click() {
    edDatos->ShowParams();
}

void TForm1::Button3Click() {
    edDatos->SelectFields();
}

void TForm1::Button7Click() {
    if (!sdia->Execute()) return;
    // Acts on the component's current workbook, not on the row selected in lb. The dialog does not
    // ask before an existing file is chosen, so it is left to SaveAs to deal with one.
    edDatos->WorkBook().call(excel::Workbook.SaveAs, sdia->FileName().toStdString());
}

// Passing true enables all of these controls, whatever state each had before. The lists lb and lbs
// are left out: connectHandlers ties no handler to them, so selecting a row during an export
// starts no operation.
void TForm1::SetControlsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, Button5,
                                                      Button6, Button7, SpeedButton1, SpeedButton2,
                                                      SpeedButton3, DBNavigator1, DBGrid1})
        w->setEnabled(on);
}

// --- Event handlers of edDatos ------------------------------------------------------------

void TForm1::edDatosExportTitleBarField(QObject*, const std::string& FieldName,
                                        automation::Variant& Fielddata, bool&) {
    // Fielddata is a reference, so assigning to it changes the title that the caller sees. Titles
    // of other fields pass through untouched.
    if (FieldName == "NIF") Fielddata = automation::Variant("<Cambiado>");
}

void TForm1::edDatosExportDataField(QObject*, const std::string& FieldName,
                                    automation::Variant& Fielddata, bool&) {
    // Strings compare exactly, so "Apellidos 1" is replaced while "Apellidos 10" stays. A Null
    // value equals nothing and is left as it is.
    if (FieldName == "APELLIDOS" && Fielddata == automation::Variant("Apellidos 1"))
        Fielddata = automation::Variant("<Cambiado en OnExportDataField>");
}

// --- Window -------------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* e) {
    forms::TForm::showEvent(e);
    // Only the first show centres the window, so a later hide and show keeps the place the user
    // gave it. Without a screen the flag stays false and the next show tries again.
    if (centred_ || !screen()) return;
    centred_ = true;
    // The frame is centred, title bar included, and move also takes the frame's corner. A frame of
    // 481 by 403 in an available area of 1920 by 1040 at the origin lands at 719, 318.
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

// The window stays open while an export runs (the export holds the table and the component) and
// when the user answers "Cancelar" to a question about an unsaved workbook: nothing is lost, and
// closing again asks again.
void TForm1::closeEvent(QCloseEvent* e) {
    // Running is tested first, so that CanClose, which closes the spreadsheet, is not reached
    // during an export. Disabling the buttons does not cover the window's own close button; this
    // test does.
    if (edDatos->Running() || !CanClose()) {
        e->ignore();
        return;
    }
    e->accept();
    emit closed();
}

bool TForm1::CanClose() {
    bool close = false;
    // CloseExcel comes first, and OnCloseQuery is asked only if it agreed; an unset OnCloseQuery
    // counts as consent. The result starts as false, so a handler that fails before the assignment
    // keeps the window open.
    forms::RunHandler([&] { close = edDatos->CloseExcel() && (!OnCloseQuery || OnCloseQuery()); });
    return close;
}

// The status bar runs along the bottom edge.
void TForm1::resizeEvent(QResizeEvent* e) {
    forms::TForm::resizeEvent(e);
    // st1 is null until createStatusBar has run, and a resize before that has nothing to place.
    // The bar keeps its height: 19 in a client area of 376 puts its top at 357.
    if (st1) st1->setGeometry(0, height() - st1->height(), width(), st1->height());
}

}  // namespace app
