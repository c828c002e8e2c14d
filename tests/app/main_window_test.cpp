/*
 * Drives the application's main window with synthesized mouse and key events and checks the
 * results: widget state, cells read through automation, saved files and reported messages. The
 * fixture builds a fresh window over a table of three records in a temporary folder; the tests
 * then use its buttons to connect, export, choose books and sheets, save or disconnect. A modal
 * dialog blocks the click that opens it, so its answer is queued beforehand. Messages collect in a
 * recorder held by the fixture, and an empty recorder is how a test sees that an operation
 * reported no error.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <memory>
#include <optional>

#include "app/Form1.h"
#include "app/save_dialog.h"
#include "app/status_bar.h"
#include "data/table.h"
#include "data_controls/db_grid.h"
#include "data_controls/navigator.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/Param.h"
#include "exceldatos/fields.h"
#include "file_readers.h"
#include "forms/message.h"
#include "forms_test/answer_modal.h"
#include "spreadsheet/application.h"
#include "working_folder.h"

namespace {

using automation::Variant;
using forms_test::answerModal;

class MainWindowTest : public app_test::WorkingFolder {
  protected:
    void SetUp() override {
        WorkingFolder::SetUp();
        // The table has to exist before the window is built: the window's Table1 is expected to be
        // open as soon as the form exists.
        writeClientes(path("Clientes.dbf"));
        form = std::make_unique<app::TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The window goes first because its table is a file in the folder that the base class
        // looks after.
        form.reset();
        WorkingFolder::TearDown();
    }

    // The button's handler runs before this returns. When the handler opens a modal dialog the
    // call blocks until the dialog closes, so answerModal or answerSaveDialog must come before the
    // click, not after it.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    std::string panel(int index) const { return form->st1->PanelText(index).toStdString(); }
    static std::vector<std::string> items(const QListWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // A failed ASSERT in here ends this helper but not the calling test, which goes on with
    // nothing selected.
    static void select(QListWidget* list, const char* text) {
        // value(0) gives a null pointer when no item matches, where indexing an empty list would
        // be out of range; the ASSERT below then names the missing text.
        QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << text;
        // The click goes to the viewport because visualItemRect is in viewport coordinates, not in
        // those of the list with its frame.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        ASSERT_TRUE(item->isSelected());
    }
    // Rows and columns count from 1, so cell(10, 3) is C10. The worksheet is asked for again on
    // each call, so the cell belongs to the sheet that is current at that moment.
    Variant cell(int row, int column) const {
        return form->edDatos->WorkSheet().get("Cells", row, column);
    }
    // Types a file name into the save dialog and clicks its save button, once the dialog is shown.
    static void answerSaveDialog(const QString& fileName) {
        // The name is captured by value: the lambda runs when the dialog appears, after this
        // function has returned and its parameter may be gone.
        answerModal([fileName](QWidget& dialog) {
            auto& edit = forms_test::child<QLineEdit>(dialog, "fileNameEdit");
            // Drops whatever name the dialog proposes; the keys typed next would otherwise be
            // added to it.
            edit.clear();
            QTest::keyClicks(&edit, fileName);
            auto& buttons = forms_test::child<QDialogButtonBox>(dialog, "buttonBox");
            // The completer's list of suggestions would swallow the click.
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QTest::mouseClick(buttons.button(QDialogButtonBox::Save), Qt::LeftButton);
        });
    }

    // Declared before the form, so it is already recording while the window is built and still
    // exists when the window is destroyed.
    forms::MessageRecorder messages;
    std::unique_ptr<app::TForm1> form;
};

TEST_F(MainWindowTest, WindowHasTheDesignedGeometryCaptionsAndTabOrder) {
    EXPECT_EQ(form->windowTitle(), "Exportación de datos a Excel");
    EXPECT_EQ(form->size(), QSize(473, 376));
    struct Row {
        QWidget* control;
        QRect geometry;
        QString caption;
    };
    // Positions are relative to the parent. The status bar closes the window exactly: top 357 plus
    // height 19 is the window's height of 376.
    const Row rows[] = {
        {form->DBNavigator1, {16, 1, 240, 25}, ""},
        {form->DBGrid1, {16, 31, 449, 137}, ""},
        {form->Label1, {16, 171, 121, 13}, "Libros de la conex. actual"},
        {form->Label2, {144, 171, 120, 13}, "Hojas de la conex. actual"},
        {form->lb, {16, 186, 121, 122}, ""},
        {form->lbs, {144, 186, 121, 122}, ""},
        {form->Button5, {16, 307, 121, 17}, "Ver libros"},
        {form->SpeedButton1, {16, 323, 121, 17}, "Seleccionar"},
        {form->SpeedButton2, {144, 307, 121, 17}, "Ver hojas"},
        {form->SpeedButton3, {144, 323, 121, 17}, "Seleccionar"},
        {form->Button1, {278, 184, 75, 25}, "Parámetros"},
        {form->Button3, {355, 184, 75, 25}, "Campos"},
        {form->Button4, {278, 209, 75, 25}, "Conectar"},
        {form->Button2, {355, 209, 75, 25}, "Exportar"},
        {form->Button6, {278, 234, 75, 25}, "Desconectar"},
        {form->Button7, {392, 320, 75, 25}, "Grabar"},
        {form->st1, {0, 357, 473, 19}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->geometry(), row.geometry);
        // Captions are compared just for buttons and labels; for other kinds of control the empty
        // caption in the table is a filler that is not looked at.
        if (auto* b = qobject_cast<QAbstractButton*>(row.control)) {
            EXPECT_EQ(b->text(), row.caption);
        }
        if (auto* l = qobject_cast<QLabel*>(row.control)) {
            EXPECT_EQ(l->text(), row.caption);
        }
    }
    EXPECT_EQ(form->Label1->palette().color(QPalette::Window), QColor(Qt::white));
    // These four must not take the focus when clicked, and for the same reason they are absent
    // from the tab order checked below.
    for (QToolButton* b :
         {form->Button5, form->SpeedButton1, form->SpeedButton2, form->SpeedButton3})
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);

    ASSERT_EQ(form->st1->PanelCount(), 2);
    EXPECT_EQ(panel(0), "Libro :");
    EXPECT_EQ(panel(1), "Hoja :");
    EXPECT_EQ(form->st1->Panel(0)->geometry(), QRect(0, 0, 200, 19));
    EXPECT_EQ(form->st1->Panel(1)->geometry().left(), 200);

    // Tab order 0 to 10 (4 is not used): grid, navigator, Parámetros, Exportar, libros,
    // Conectar, Campos, hojas, Desconectar, Grabar.
    const std::vector<QWidget*> order = {
        form->DBGrid1, form->DBNavigator1, form->Button1, form->Button2, form->lb,
        form->Button4, form->Button3,      form->lbs,     form->Button6, form->Button7};
    std::vector<QWidget*> chain;
    // The focus chain is a ring that also passes through widgets outside the expected list, such
    // as inner parts of compound controls; those are skipped. The test comes at the end of the
    // loop because the walk starts on the grid, which is also where it stops after a full turn. It
    // stops earlier once as many widgets are collected as expected.
    QWidget* w = form->DBGrid1;
    do {
        if (std::find(order.begin(), order.end(), w) != order.end()) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form->DBGrid1 && chain.size() < order.size());
    EXPECT_EQ(chain, order);
}

// The room a control gives its caption, from its left edge to its right one less the style's
// frame, box or icon, and the width the caption's text takes; none for a control without text.
struct CaptionRoom {
    QString text;
    int room = 0;
    int needed = 0;
};

// Works out the room from the style's own metrics, one branch for each kind of control, so the
// result follows the style in use. A widget that is no label, group box or button, or a label or
// button with empty text, gives nullopt and the caller skips it. A group box is measured even when
// its title is empty.
std::optional<CaptionRoom> captionRoom(QWidget& w) {
    // Polishing lets the style set the widget's final font; metrics taken before that could belong
    // to another font in a window that has not been shown.
    w.ensurePolished();
    const QFontMetrics fm = w.fontMetrics();
    // The initializers in braces run from left to right, so the text is stored with its '&' and
    // measured without it: "&Abrir" is kept whole while the width is that of "Abrir". The
    // parameter is a copy, so the control's own caption is not changed.
    auto text = [&fm](QString t) { return CaptionRoom{t, 0, fm.horizontalAdvance(t.remove('&'))}; };
    auto buttonOption = [](QAbstractButton& b) {
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        opt.icon = b.icon();
        opt.iconSize = b.iconSize();
        return opt;
    };
    std::optional<CaptionRoom> c;
    if (auto* l = qobject_cast<QLabel*>(&w); l && !l->text().isEmpty()) {
        c = text(l->text());
        c->room = l->contentsRect().width() - 2 * l->margin();
    } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        c = text(g->title());
        // The title may run from where the style starts it to the right edge of the box. With a
        // width of 200 and a label starting at 8, the room is 192.
        c->room = g->width() - label.left();
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w); b && !b->text().isEmpty()) {
        const QStyleOptionButton opt = buttonOption(*b);
        // Push button contents are the default; a check box or radio button has its indicator
        // outside the contents rectangle, so each needs its own element. Tool buttons do not use
        // this value: their room is the width less the button margin on both sides.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        c = text(b->text());
        if (qobject_cast<QToolButton*>(b)) {
            c->room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        } else {
            c->room = b->style()->subElementRect(contents, &opt, b).width();
            // The contents rectangle of a push button holds the icon as well as the text, so the
            // icon's width and a gap of 4 come off: an icon 16 wide costs 20 pixels.
            if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents)
                c->room -= b->iconSize().width() + 4;
        }
    }
    return c;
}

// "MS Sans Serif" fell back to a much wider face, and the ends of the captions were cut off.
TEST_F(MainWindowTest, EveryCaptionFitsItsRectangle) {
    exceldatos::TfrmFields fields;
    QWidget* windows[] = {form.get(), form->edDatos->ParamForm(), &fields};
    // Counts the captions that were really measured. Without the check at the end, a search that
    // found no children would pass without having compared anything.
    int checked = 0;
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const std::optional<CaptionRoom> c = captionRoom(*w);
            if (!c) continue;
            ++checked;
            EXPECT_LE(c->needed, c->room)
                << window->objectName().toStdString() << "." << w->objectName().toStdString()
                << " \"" << c->text.toStdString() << "\" in " << w->font().family().toStdString()
                << " (" << QFontInfo(w->font()).family().toStdString() << ")";
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(MainWindowTest, StatusBarFollowsTheBottomEdgeWhenTheWindowIsResized) {
    // The last size is the designed one, so the bar must also return to its starting place after
    // growing and shrinking. At 640 by 500 it lies at top 481 with width 640; at 473 by 376 it is
    // back at 357.
    for (QSize size : {QSize(640, 500), QSize(400, 300), QSize(473, 376)}) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        // Delivers the events that the resize may have posted, so that the geometry is not read
        // before they have taken effect.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(form->st1->geometry(), QRect(0, size.height() - 19, size.width(), 19));
    }
}

TEST_F(MainWindowTest, HintsAreSetLineByLineWithLineFeeds) {
    const std::pair<QWidget*, const char*> hints[] = {
        {form->Button1, "Muestra la ventana de\nparámetros de exportación"},
        {form->Button3, "Muestra la ventana de\nselección de campos para exportar"},
        {form->Button4, "Realiza una conexión con Excel\nsegún los parámetros"},
        {form->Button2,
         "Exporta los datos.\nEn caso de que el componente\nno esté conectado, se conecta"},
        {form->Button5, "Carga los libros de excel"},
        {form->SpeedButton1, "Selecciona el libro en Excel"},
        {form->SpeedButton2, "Carga las hojas del libro\nseleccionado en excel"},
        {form->SpeedButton3, "Selecciona la hoja en Excel"},
        {form->Button6, ""},
        {form->Button7, ""},
    };
    for (const auto& [control, hint] : hints) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(control->toolTip().toStdString(), hint);
        EXPECT_FALSE(control->toolTip().contains('\r'));
    }

    // Hovering shows the three lines of "Exportar".
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), form->Button2->mapToGlobal(QPoint(5, 5)));
    // Sending the event directly avoids waiting for the hover delay. The hint has two line feeds,
    // which split into three lines.
    QApplication::sendEvent(form->Button2, &help);
    EXPECT_EQ(QToolTip::text().split('\n').size(), 3);
    // The tool tip is shared by the whole application and would otherwise stay on screen into the
    // next test.
    QToolTip::hideText();
}

TEST_F(MainWindowTest, DesignDocumentOpensTheTableAndConfiguresTheComponent) {
    EXPECT_TRUE(form->Table1->Active());
    EXPECT_EQ(form->Table1->RecordCount(), 3);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 3);
    exceldatos::TExceldatos& ed = *form->edDatos;
    EXPECT_EQ(ed.Table(), form->Table1);
    EXPECT_EQ(ed.Fields().Items(),
              (std::vector<std::string>{"NIF", "APELLIDOS", "NOMBRE", "PROVINCIA"}));
    EXPECT_EQ(ed.FormaAper(), exceldatos::xoNewExcel);
    EXPECT_EQ(int(ed.Options()), 7);
    EXPECT_EQ(ed.Font()->Color(), forms::clWindowText);
    EXPECT_EQ(form->sdia->DefaultExt(), "xls");
    EXPECT_FALSE(ed.OnBeforeConnect.assigned());
    // With no designed handler on this event, the test that watches the buttons during an export
    // can install its own without displacing one.
    EXPECT_FALSE(ed.OnNewRecordBeforeExport.assigned());
    EXPECT_EQ(ed.OnExportDataField.handlerName(), "edDatosExportDataField");
}

TEST_F(MainWindowTest, ConectarFillsTheListsAndPanels) {
    click(form->Button4);
    // front() is evaluated just when the expectation fails, that is, when there is at least one
    // message; on an empty vector it would be undefined.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_TRUE(form->edDatos->Connected());
    EXPECT_TRUE(form->edDatos->Visible());
    EXPECT_EQ(items(form->lb), (std::vector<std::string>{"Libro1"}));
    EXPECT_EQ(items(form->lbs), (std::vector<std::string>{"Hoja1", "Hoja2", "Hoja3"}));
    EXPECT_EQ(panel(0), "Libro : Libro1");
    EXPECT_EQ(panel(1), "Hoja : Hoja1");
}

// The viewer opened over the main window, covering "Conectar", "Exportar" and the lists.
TEST_F(MainWindowTest, ConectarOpensTheViewerBesideTheWindow) {
    // Puts the window in the corner so that there is space next to it for the viewer. The frame
    // geometries compared below include the title bars and borders, so an overlap of the frames
    // alone also fails.
    form->move(0, 0);
    click(form->Button4);
    // The cast goes from the automation object to the spreadsheet class behind it, which works
    // because this spreadsheet lives in the test's own process; a Calc in another process would
    // have no such object.
    auto& excel = static_cast<spreadsheet::Application&>(*form->edDatos->ExcelApp().toObject());
    QMainWindow* viewer = excel.windowOf(*excel.activeWorkbook());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_FALSE(viewer->frameGeometry().intersects(form->frameGeometry()))
        << "viewer at " << viewer->frameGeometry().x() << "," << viewer->frameGeometry().y();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(viewer->frameGeometry()));
}

TEST_F(MainWindowTest, ExportarWritesTheDemoLayoutWithTheRewrittenCells) {
    click(form->Button2);  // connects first
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_EQ(panel(0), "Libro : Libro1");
    EXPECT_EQ(panel(1), "Hoja : Hoja1");
    EXPECT_EQ(items(form->lb), (std::vector<std::string>{"Libro1"}));

    EXPECT_EQ(cell(10, 3).get("Value").toString(), "Ejemplo");
    EXPECT_TRUE(cell(10, 3).get("Font").get("Bold").toBool());
    EXPECT_EQ(cell(10, 3).get("Font").get("Size").toInt(), 18);
    // The automation colour keeps red in its lowest byte, so 0x808000 means blue 80, green 80, red
    // 00. The saved file gives the same colour as "008080", with red first. 0xFF00FF reads the
    // same in either order.
    EXPECT_EQ(cell(10, 3).get("Font").get("Color").toInt(), 0x808000);
    EXPECT_EQ(cell(11, 3).get("Value").toString(), "Subtítulo");
    EXPECT_TRUE(cell(11, 3).get("Font").get("Bold").toBool());
    EXPECT_EQ(cell(11, 3).get("Font").get("Size").toInt(), 14);
    EXPECT_EQ(cell(11, 3).get("Font").get("Color").toInt(), 0xFF00FF);

    const char* header[] = {"<Cambiado>", "APELLIDOS", "NOMBRE", "PROVINCIA"};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(header[c]);
        // The four headers take columns 3 to 6 of row 12, under the title in row 10 and the
        // subtitle in row 11.
        Variant h = cell(12, 3 + c);
        EXPECT_EQ(h.get("Value").toString(), header[c]);
        EXPECT_TRUE(h.get("Font").get("Bold").toBool());
        EXPECT_EQ(h.get("Borders", 9).get("Weight").toInt(), 4);
        EXPECT_EQ(h.get("Interior").get("ColorIndex").toInt(), 15);
    }
    // The first record's surname is replaced by the export handler, while "apellidos 1" in the
    // second stays because the handler's comparison minds upper and lower case.
    const std::vector<std::vector<std::string>> data = {
        {"11111111A", "<Cambiado en OnExportDataField>", "Ana", "Madrid"},
        {"22222222B", "apellidos 1", "Luis", "Sevilla"},
        {"33333333C", "García", "Eva", "Cádiz"}};
    // Data starts right under the header: record r and field c land in cell(13 + r, 3 + c), so
    // "Cádiz", with r = 2 and c = 3, is at row 15, column 6, or F15.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cell(13 + r, 3 + c).get("Value").toString(), data[r][c]);
    // Row 16 is the first one after the three records, so an extra row written by the export would
    // show here.
    EXPECT_TRUE(cell(16, 3).get("Value").isEmpty());
}

TEST_F(MainWindowTest, ButtonsAreDisabledDuringAnExportAndEnabledAfterIt) {
    std::vector<bool> enabledDuringRun;
    form->edDatos->OnNewRecordBeforeExport = [&](QObject*, data::TDataSet*, bool&) {
        // Any control still enabled makes the entry true, so false means that the five were
        // disabled together.
        enabledDuringRun.push_back(form->Button2->isEnabled() || form->Button6->isEnabled() ||
                                   form->SpeedButton1->isEnabled() ||
                                   form->DBNavigator1->isEnabled() || form->DBGrid1->isEnabled());
    };
    click(form->Button2);
    // Comparing with three entries also proves that the event came once for each record; an event
    // that never fired would leave the vector empty and fail.
    EXPECT_EQ(enabledDuringRun, std::vector<bool>(3, false));
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->DBNavigator1->isEnabled());

    // A run that fails: no table.
    form->edDatos->SetTable(nullptr);
    // The failure path must enable the controls again just as the normal end does, or the window
    // would stay unusable after one error.
    click(form->Button2);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"No ha asignado una tabla"}));
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(form->Button2),
                               static_cast<QAbstractButton*>(form->SpeedButton3)})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(MainWindowTest, GrabarSavesTheWorkbookUnderTheChosenName) {
    click(form->Button2);
    answerSaveDialog("salida");  // the default extension is added
    click(form->Button7);
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();
    ASSERT_TRUE(QFile::exists(path("salida.xls")));

    const QJsonObject cells = app_test::readXlsCells(path("salida.xls"));
    // An address missing from the file gives an empty object, whose values read as empty text,
    // false or 0, so a lost cell fails the comparisons instead of stopping the test.
    auto at = [&](const char* address) { return cells.value(address).toObject(); };
    EXPECT_EQ(at("C10").value("v").toString(), "Ejemplo");
    EXPECT_TRUE(at("C10").value("bold").toBool());
    EXPECT_EQ(at("C10").value("size").toDouble(), 18);
    EXPECT_EQ(at("C10").value("color").toString(), "008080");
    EXPECT_EQ(at("C11").value("v").toString(), "Subtítulo");
    EXPECT_EQ(at("C11").value("size").toDouble(), 14);
    EXPECT_EQ(at("C11").value("color").toString(), "FF00FF");
    EXPECT_EQ(at("C12").value("v").toString(), "<Cambiado>");
    EXPECT_EQ(at("D12").value("v").toString(), "APELLIDOS");
    EXPECT_TRUE(at("D12").value("bold").toBool());
    EXPECT_EQ(at("D12").value("borders").toArray().at(2).toString(), "thick");
    EXPECT_EQ(at("D12").value("fill").toString(), "C0C0C0");
    EXPECT_EQ(at("D13").value("v").toString(), "<Cambiado en OnExportDataField>");
    EXPECT_EQ(at("D14").value("v").toString(), "apellidos 1");
    EXPECT_EQ(at("F15").value("v").toString(), "Cádiz");
}

// The dialog offers the formats the spreadsheet writes; a name typed without extension takes the
// one of the file type chosen.
TEST_F(MainWindowTest, GrabarWritesTheFileTypeChosenInTheDialog) {
    click(form->Button2);
    // The whole path: the dialog opens in the folder it last showed, an earlier test's.
    const QString name = path("salida");
    answerModal([name](QWidget& dialog) {
        auto& types = forms_test::child<QComboBox>(dialog, "fileTypeCombo");
        const int ods = types.findText("Hoja de cálculo OpenDocument (*.ods)");
        // findText returns -1 when the entry is missing, and choosing index -1 would leave the box
        // with no type at all.
        ASSERT_GE(ods, 0);
        // What choosing an entry of the list does.
        types.setCurrentIndex(ods);
        // setCurrentIndex does not emit the activated signals, which Qt keeps for a choice made by
        // the user, so they are emitted by hand for a dialog that listens to them.
        emit types.activated(ods);
        emit types.textActivated(types.itemText(ods));
        auto& edit = forms_test::child<QLineEdit>(dialog, "fileNameEdit");
        edit.clear();
        QTest::keyClicks(&edit, name);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QTest::mouseClick(
            forms_test::child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Save),
            Qt::LeftButton);
    });
    click(form->Button7);
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();
    const QJsonValue read = writers::testing::readWorkbooksWithPython(
        {path("salida.ods").toStdString()})[path("salida.ods")];
    // A file that was read comes back as an array of sheets; otherwise the value is expected to
    // carry an "error" text, which the failure message shows.
    ASSERT_TRUE(read.isArray()) << read["error"].toString().toStdString();
    EXPECT_EQ(read[0]["cells"][0].toArray(), (QJsonArray{10, 3, "s", "Ejemplo", true, false}));
}

TEST_F(MainWindowTest, GrabarCancelledDoesNothingAndWithoutAWorkbookReportsTheError) {
    click(form->Button4);
    answerModal([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    click(form->Button7);
    EXPECT_TRUE(messages.texts.empty());
    // The table is the one file in the folder, so a cancelled dialog has left no empty or partial
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Clientes.dbf"});

    // After disconnecting, the dialog still opens and takes a name; the error comes afterwards, as
    // a single message and with no file created.
    click(form->Button6);
    answerSaveDialog("nada.xls");
    click(form->Button7);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("no automation object"), std::string::npos);
    EXPECT_FALSE(QFile::exists(path("nada.xls")));
}

TEST_F(MainWindowTest, DesconectarEmptiesTheListsAndResetsThePanels) {
    click(form->Button4);
    click(form->Button6);
    EXPECT_FALSE(form->edDatos->Connected());
    EXPECT_EQ(form->lb->count(), 0);
    EXPECT_EQ(form->lbs->count(), 0);
    // The trailing space tells a reset panel from an untouched one: the design's text is "Libro
    // :", while a refresh with no book gives "Libro : ".
    EXPECT_EQ(panel(0), "Libro : ");
    EXPECT_EQ(panel(1), "Hoja : ");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, VerLibrosWhileUnconnectedEmptiesBothListsAndKeepsThePanels) {
    // The lists are empty before a connection, so stale items are added by hand to make the
    // emptying visible.
    form->lb->addItem("viejo");
    form->lbs->addItem("viejo");
    click(form->Button5);
    EXPECT_EQ(form->lb->count(), 0);
    EXPECT_EQ(form->lbs->count(), 0);
    EXPECT_EQ(panel(0), "Libro :");
    EXPECT_EQ(panel(1), "Hoja :");
}

TEST_F(MainWindowTest, SeleccionarDoesNothingUnconnectedOrWithoutASelection) {
    // Unconnected, with items selected.
    form->lb->addItem("Libro1");
    form->lbs->addItem("Hoja1");
    select(form->lb, "Libro1");
    select(form->lbs, "Hoja1");
    click(form->SpeedButton1);
    click(form->SpeedButton3);
    EXPECT_EQ(panel(0), "Libro :");
    EXPECT_EQ(panel(1), "Hoja :");
    EXPECT_EQ(items(form->lbs), (std::vector<std::string>{"Hoja1"}));

    // Connected, nothing selected.
    click(form->Button4);
    // Marker texts that no refresh would produce: if either button wrote its panel, even with the
    // same book or sheet as before, the marker would be gone.
    form->st1->SetPanelText(0, "x");
    form->st1->SetPanelText(1, "y");
    click(form->SpeedButton1);
    click(form->SpeedButton3);
    EXPECT_EQ(panel(0), "x");
    EXPECT_EQ(panel(1), "y");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, SeleccionarChoosesAWorkbookAndAWorksheet) {
    click(form->Button4);
    // Adds the book through automation, without the window's help, so the list learns of it when
    // "Ver libros" is clicked.
    form->edDatos->ExcelApp().get("Workbooks").call("Add");
    click(form->Button5);
    EXPECT_EQ(items(form->lb), (std::vector<std::string>{"Libro1", "Libro2"}));
    EXPECT_EQ(panel(0), "Libro : Libro1");  // Ver libros leaves the panels

    select(form->lb, "Libro2");
    // Choosing a book also reloads the list of sheets and moves the second panel to that book's
    // active sheet; choosing a sheet further down leaves the book as it is.
    click(form->SpeedButton1);
    EXPECT_EQ(panel(0), "Libro : Libro2");
    EXPECT_EQ(panel(1), "Hoja : Hoja1");
    EXPECT_EQ(items(form->lbs), (std::vector<std::string>{"Hoja1", "Hoja2", "Hoja3"}));

    select(form->lbs, "Hoja3");
    click(form->SpeedButton3);
    EXPECT_EQ(panel(0), "Libro : Libro2");
    EXPECT_EQ(panel(1), "Hoja : Hoja3");
    EXPECT_EQ(items(form->lb), (std::vector<std::string>{"Libro1", "Libro2"}));
    EXPECT_EQ(form->edDatos->SheetName(), "Hoja3");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, DemoHandlersCompareNamesAndValuesExactly) {
    struct Case {
        bool header;
        std::string field;
        Variant in;
        std::string out;
    };
    const Case cases[] = {
        {true, "NIF", Variant("NIF"), "<Cambiado>"},
        {true, "nif", Variant("nif"), "nif"},
        {true, "APELLIDOS", Variant("APELLIDOS"), "APELLIDOS"},
        {false, "APELLIDOS", Variant("Apellidos 1"), "<Cambiado en OnExportDataField>"},
        {false, "APELLIDOS", Variant("apellidos 1"), "apellidos 1"},
        {false, "apellidos", Variant("Apellidos 1"), "Apellidos 1"},
        {false, "NOMBRE", Variant("Apellidos 1"), "Apellidos 1"},
    };
    for (const Case& c : cases) {
        // The handler changes the value through a reference, so it works on a copy and the table
        // of cases stays constant.
        Variant data = c.in;
        bool cancel = false;
        if (c.header)
            form->edDatosExportTitleBarField(form->edDatos, c.field, data, cancel);
        else
            form->edDatosExportDataField(form->edDatos, c.field, data, cancel);
        EXPECT_EQ(data.toString(), c.out) << c.field;
        EXPECT_FALSE(cancel);
    }
    // The field name matches here, so the handler gets as far as the value, and a null must come
    // out still null and not as text.
    Variant null = Variant::null();
    bool cancel = false;
    form->edDatosExportDataField(form->edDatos, "APELLIDOS", null, cancel);
    EXPECT_TRUE(null.isNull());
}

TEST_F(MainWindowTest, DestroyingTheWindowClosesTheSpreadsheetItStartedAskingAboutChanges) {
    click(form->Button2);
    // This copy outlives the window, so the spreadsheet object can still be asked after the reset;
    // it must answer with an error because the application has been closed.
    Variant excel = form->edDatos->ExcelApp();
    form.reset();
    // The exported book was never saved, so closing it asks about its changes, once and by its
    // name.
    EXPECT_EQ(asked, (std::vector<std::string>{"Libro1"}));
    EXPECT_THROW(excel.get("Workbooks"), automation::AutomationError);
}

}  // namespace

// The dialog's table options, ticked with clicks, shape the window's next export.
TEST_F(MainWindowTest, ParametrosTableOptionsShapeTheExport) {
    answerModal([](QWidget& dialog) {
        for (const char* name : {"chAutoFit", "chFreezeHeader", "chAutoFilter", "chTypedValues"}) {
            auto& box = forms_test::child<QCheckBox>(dialog, name);
            // The boxes must start unticked, since the click below toggles: on a box already
            // ticked it would remove the option.
            EXPECT_FALSE(box.isChecked()) << name;
            // Clicks near the left edge, on the indicator. A check box reacts over its indicator
            // and text, so the centre of a wide box with a short caption could miss.
            QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
        }
        QTest::mouseClick(&forms_test::child<QWidget>(dialog, "btnAceptar"), Qt::LeftButton);
    });
    click(form->Button1);  // "Parámetros"
    using E = exceldatos::TExceldatos;
    const auto options = form->edDatos->Options();
    // eoTitle and eoTitleBar were not touched in the dialog and must survive being written back
    // along with the four new options.
    for (auto bit : {E::eoTitle, E::eoTitleBar, E::eoAutoFit, E::eoFreezeHeader, E::eoAutoFilter,
                     E::eoTypedValues})
        EXPECT_TRUE(options.testFlag(bit)) << int(bit);

    click(form->Button2);  // "Exportar"
    ASSERT_TRUE(messages.texts.empty()) << messages.texts.front();
    const Variant sheet = form->edDatos->WorkSheet();
    EXPECT_TRUE(sheet.get("AutoFilterMode").toBool());
    EXPECT_TRUE(form->edDatos->ExcelApp().get("ActiveWindow").get("FreezePanes").toBool());
    // 8.43 is the standard column width, so a different value shows that the surname column was
    // fitted to its text.
    EXPECT_NE(sheet.get("Columns", 4).get("ColumnWidth").toDouble(), 8.43);
    // The first record is still in row 13, so the added options do not shift the layout.
    EXPECT_EQ(cell(13, 3).get("Value").toString(), "11111111A");
}
