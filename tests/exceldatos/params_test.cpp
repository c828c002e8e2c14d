/*
 * Tests the parameter dialog, the progress window and the way ShowParams carries settings between
 * the component and the dialog. Modal dialogs block their caller, so each test hands answerModal a
 * callback with the clicks before it opens the dialog. The ShowParams fixture takes a snapshot of
 * the settings, and comparing snapshots shows whether a dialog run changed any of them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "exceldatos/ExcelDatos.h"
#include "exceldatos/PB1.h"
#include "exceldatos/Param.h"
#include "forms/bit_btn.h"
#include "forms/font_dialog.h"
#include "forms/str_to_int.h"
#include "forms_test/answer_modal.h"

using namespace exceldatos;
using forms_test::answerModal;
using forms_test::child;

namespace {

// The control that Tab moves to from w.
QWidget* nextTab(QWidget* w) {
    // Moves at least one step, then skips widgets that Tab does not stop at. If w is the only
    // stop, the walk comes round to w itself.
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

TEST(ParamDialog, ControlsAsDesigned) {
    TfrmParam f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Parámetros"));
    // The Part's controls keep their places; the table options take the room added below them.
    EXPECT_EQ(f.size(), QSize(240, 460));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowSystemMenuHint);
    // Places are relative to the parent of each control, so those inside a group box count from
    // that box.
    struct Case {
        QWidget* w;
        QString text;
        QRect place;
    } cases[] = {
        {f.gbExcel, "Excel", {8, 8, 217, 65}},
        {f.rbNewExcel, "Nuevo Excel", {8, 16, 97, 17}},
        {f.rbActive, "Hoja Actual", {112, 32, 97, 17}},
        {f.gbTitulo, "Titulo", {8, 80, 217, 97}},
        {f.chTitle, QString::fromUtf8("Título"), {16, 16, 97, 17}},
        {f.btnFontTitle, "Fuente", {137, 12, 75, 25}},
        {f.gbCondition, QString::fromUtf8("Condición"), {8, 180, 217, 97}},
        {f.chCondition, "Condicion", {16, 16, 97, 17}},
        {f.chBarTitle, "Cabecera campos", {16, 285, 121, 17}},
        {f.sx, "-1", {84, 309, 33, 21}},
        {f.sy, "-1", {133, 309, 33, 21}},
        {f.btnAceptar, "Aceptar", {32, 337, 75, 25}},
        {f.btnCancelar, "Cancelar", {128, 337, 75, 25}},
        {f.chAutoFit, "Ajustar el ancho de las columnas", {16, 374, 209, 17}},
        {f.chFreezeHeader, "Inmovilizar el encabezado", {16, 394, 209, 17}},
        {f.chAutoFilter, "Autofiltro en el encabezado", {16, 414, 209, 17}},
        {f.chTypedValues, "Valores con su tipo", {16, 434, 209, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        QString text;
        // Push buttons, radio buttons and check boxes share QAbstractButton; group boxes and edits
        // need their own casts. At most one of the three applies to a control.
        if (auto* b = qobject_cast<QAbstractButton*>(c.w)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(c.w)) text = g->title();
        if (auto* e = qobject_cast<QLineEdit*>(c.w)) text = e->text();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(c.w->geometry(), c.place);
    }
    EXPECT_EQ(f.LTitle->text(), "Ejemplo");
    EXPECT_EQ(f.LTitle->pos(), QPoint(8, 48));
    EXPECT_TRUE(f.Label2->font().bold());
    EXPECT_TRUE(f.rbNewExcel->isChecked());
    EXPECT_TRUE(f.btnAceptar->isDefault());
    // Tab order: the group boxes, the buttons, the header check box, the two edits.
    EXPECT_EQ(nextTab(f.btnFontCondition), f.btnAceptar);
    // Tab order differs from the visual order: chBarTitle sits above the two buttons but comes
    // after them.
    EXPECT_EQ(nextTab(f.btnCancelar), f.chBarTitle);
    EXPECT_EQ(nextTab(f.sx), f.sy);
    EXPECT_EQ(nextTab(f.sy), f.chAutoFit);
    for (QCheckBox* b : {f.chAutoFit, f.chFreezeHeader, f.chAutoFilter, f.chTypedValues})
        EXPECT_FALSE(b->isChecked());
}

// Confirming gives 1 and cancelling gives 2, by mouse or keyboard. Enter is sent to a check box to
// show that it reaches the default button from there.
TEST(ParamDialog, EndsWithItsResults) {
    struct Case {
        const char* how;
        std::function<void(TfrmParam&)> close;
        int result;
    } cases[] = {
        {"Aceptar", [](TfrmParam& f) { QTest::mouseClick(f.btnAceptar, Qt::LeftButton); }, 1},
        {"Enter", [](TfrmParam& f) { QTest::keyClick(f.chTitle, Qt::Key_Return); }, 1},
        {"Cancelar", [](TfrmParam& f) { QTest::mouseClick(f.btnCancelar, Qt::LeftButton); }, 2},
        {"Escape", [](TfrmParam& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TfrmParam f;
        answerModal([&](QWidget&) { c.close(f); });
        EXPECT_EQ(f.ShowModal(), c.result);
    }
}

// Two levels of modal dialogs: the outer callback works the parameter dialog, and an inner one is
// set before each click that opens the font dialog.
TEST(ParamDialog, FontButtonChangesTheSampleOnConfirmOnly) {
    TfrmParam f;
    answerModal([&](QWidget&) {
        answerModal([](QWidget& fd) {
            QTest::mouseClick(&child<QCheckBox>(fd, "chItalic"), Qt::LeftButton);
            QTest::mouseClick(&child<QPushButton>(fd, "btnCancelar"), Qt::LeftButton);
        });
        QTest::mouseClick(f.btnFontTitle, Qt::LeftButton);
        // The cancelled italic must not reach the sample. The second round relies on this too,
        // since it clicks the same box once and expects italic to be on afterwards.
        EXPECT_FALSE(f.LTitle->font().italic());
        answerModal([](QWidget& fd) {
            QTest::mouseClick(&child<QCheckBox>(fd, "chItalic"), Qt::LeftButton);
            QTest::mouseClick(&child<QPushButton>(fd, "btnAceptar"), Qt::LeftButton);
        });
        QTest::mouseClick(f.btnFontTitle, Qt::LeftButton);
        EXPECT_TRUE(f.LTitle->font().italic());
        // The button for the title font must leave the sample of the condition alone.
        EXPECT_FALSE(f.Lcondition->font().italic());
        // Closes the outer dialog; without it ShowModal() would not return.
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
    });
    f.ShowModal();
}

TEST(ProgressWindow, OnTopFixedWithoutCloseBox) {
    TPB1 pb;
    EXPECT_EQ(pb.windowTitle(), "Exportando datos ...");
    EXPECT_TRUE(pb.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(pb.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(pb.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(pb.windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(pb.minimumSize(), QSize(338, 25));
    EXPECT_EQ(pb.maximumSize(), QSize(338, 25));
    EXPECT_EQ(pb.PB->geometry(), QRect(0, 0, 338, 25));
    EXPECT_EQ(pb.PB->maximum(), 100);
}

// An export of no records sets minimum = maximum = 0, which a progress bar draws as its busy
// animation.
TEST(ProgressWindow, NoRecordsShowAnEmptyBarNotTheBusyAnimation) {
    TPB1 pb;
    pb.PB->setRange(0, 100);
    pb.PB->setValue(0);
    const QImage empty = pb.PB->grab().toImage();
    pb.PB->setValue(50);
    // Proves that the image comparison notices a filled bar; otherwise the equality below could
    // hold for any drawing.
    EXPECT_FALSE(pb.PB->grab().toImage() == empty);
    pb.PB->setRange(0, 0);
    pb.PB->setValue(0);
    EXPECT_TRUE(pb.PB->grab().toImage() == empty) << "the busy animation is drawn";
}

// Gives the component a mix of settings, several of them set apart for one font only, so that a
// value lost or swapped on its way through the dialog shows up.
class ShowParams : public ::testing::Test {
  protected:
    ShowParams() {
        ed.SetFormaAper(xoActiveSheet);
        // eoContinueSheets has no box in the dialog: the dialog keeps it as it is.
        ed.SetOptions(TExcelOpc(eoTitle) | eoTitleBar | eoContinueSheets);
        // The color holds blue, green and red from the high byte down: 0x808000 is blue 128, green
        // 128, red 0, which the dialog must show as QColor(0, 128, 128).
        ed.FontTitle()->SetColor(0x808000);
        ed.FontCondition()->SetName("Times New Roman");
        ed.FontCondition()->SetSize(14);
        ed.FontCondition()->SetStyle(forms::fsItalic | forms::fsStrikeOut);
        ed.Start()->SetX(3);
        ed.Start()->SetY(10);
    }

    // A copy of the settings that the dialog can edit, plus those it must keep. The defaulted
    // operator compares every member, so a setting added here is covered by all the tests that
    // compare snapshots.
    struct Values {
        TExcelOpen mode;
        TExcelOpc options;
        int x, y;
        std::string titleName, conditionName;
        int titleSize, conditionSize;
        int titleColor, conditionColor;
        forms::TFontStyles titleStyle, conditionStyle;
        bool operator==(const Values&) const = default;
    };
    // The initializers follow the declaration order of Values. Many neighbours share a type, so
    // the compiler would not notice two of them swapped.
    Values values() const {
        return {ed.FormaAper(),          ed.Options(),
                ed.Start()->X(),         ed.Start()->Y(),
                ed.FontTitle()->Name(),  ed.FontCondition()->Name(),
                ed.FontTitle()->Size(),  ed.FontCondition()->Size(),
                ed.FontTitle()->Color(), ed.FontCondition()->Color(),
                ed.FontTitle()->Style(), ed.FontCondition()->Style()};
    }

    TExceldatos ed;
};

// Opening the dialog and confirming at once must be a perfect round trip, including
// eoContinueSheets, which the dialog does not show.
TEST_F(ShowParams, ShowsTheComponentAndOkKeepsItUnchanged) {
    const Values before = values();
    TfrmParam& f = *ed.ParamForm();
    answerModal([&](QWidget&) {
        EXPECT_TRUE(f.rbActive->isChecked());
        EXPECT_TRUE(f.chTitle->isChecked());
        EXPECT_FALSE(f.chCondition->isChecked());
        EXPECT_TRUE(f.chBarTitle->isChecked());
        EXPECT_EQ(f.sx->text(), "3");
        EXPECT_EQ(f.sy->text(), "10");
        EXPECT_TRUE(f.LTitle->font().bold());
        // The fixture sets neither the size nor the style of the title font, so 18 points and bold
        // come from the component.
        EXPECT_EQ(f.LTitle->font().pointSize(), 18);
        EXPECT_EQ(f.LTitle->palette().color(QPalette::WindowText), QColor(0, 128, 128));
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(ed.ShowParams(), 1);
    EXPECT_EQ(values(), before);
}

TEST_F(ShowParams, CancelAndEscapeChangeNothing) {
    const Values before = values();
    TfrmParam& f = *ed.ParamForm();
    // Both ways out are tried after real edits, because a dialog that had written them early would
    // differ from the snapshot.
    for (bool escape : {false, true}) {
        answerModal([&](QWidget&) {
            QTest::mouseClick(f.rbNewBook, Qt::LeftButton);
            QTest::mouseClick(f.chCondition, Qt::LeftButton);
            f.sx->setText("7");
            if (escape)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        });
        EXPECT_EQ(ed.ShowParams(), 2);
        EXPECT_EQ(values(), before);
    }
}

TEST_F(ShowParams, EditsAreWrittenBackAndEmptyMeansActiveCell) {
    TfrmParam& f = *ed.ParamForm();
    answerModal([&](QWidget&) {
        QTest::mouseClick(f.rbNewSheet, Qt::LeftButton);
        // The condition box starts unchecked and the title box checked, so one click on each swaps
        // eoCondition in for eoTitle and leaves the other options alone.
        QTest::mouseClick(f.chCondition, Qt::LeftButton);
        // On its caption: the rest of the control's rectangle does not toggle it.
        QTest::mouseClick(f.chTitle, Qt::LeftButton, {}, QPoint(24, f.chTitle->height() / 2));
        // An empty edit becomes -1, the value for the active cell, while a typed negative number
        // such as -7 is kept as it is.
        f.sx->clear();
        f.sy->setText("-7");
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(ed.ShowParams(), 1);
    EXPECT_EQ(ed.FormaAper(), xoNewWorkSheet);
    EXPECT_EQ(ed.Options(), TExcelOpc(eoCondition) | eoTitleBar | eoContinueSheets);
    EXPECT_EQ(ed.Start()->X(), -1);
    EXPECT_EQ(ed.Start()->Y(), -7);
    // The edit itself also shows the -1 that replaced the empty text.
    EXPECT_EQ(f.sx->text(), "-1");
}

// A text that is no number fails the conversion before anything is written back.
TEST_F(ShowParams, BadNumberChangesNothing) {
    const Values before = values();
    TfrmParam& f = *ed.ParamForm();
    // Letters, blanks and a number beyond the range of a 32-bit int. Blanks fail although an
    // entirely empty edit is accepted.
    for (const char* bad : {"abc", "  ", "99999999999"}) {
        SCOPED_TRACE(bad);
        answerModal([&](QWidget&) {
            QTest::mouseClick(f.rbNewBook, Qt::LeftButton);
            QTest::mouseClick(f.chCondition, Qt::LeftButton);
            // A valid column ahead of the bad row: if values were stored one by one, Start would
            // already hold 5 when the row fails.
            f.sx->setText("5");
            f.sy->setText(bad);
            QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        });
        // The conversion error comes out of ShowParams() itself, after the dialog was confirmed,
        // and its message quotes the text exactly as typed.
        try {
            ed.ShowParams();
            ADD_FAILURE() << "no error";
        } catch (const forms::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
        EXPECT_EQ(values(), before);
    }
}

// With the console interface there are no forms, so ParamForm() and ProgressForm() return null and
// must be checked before use. ShowParams() returns 2, the same result as a cancelled dialog.
TEST(ConsoleHost, NoWindowsAndShowParamsCancels) {
    TExceldatos ed;
    ed.UseConsoleUi();
    EXPECT_EQ(ed.ParamForm(), nullptr);
    EXPECT_EQ(ed.ProgressForm(), nullptr);
    EXPECT_EQ(ed.ShowParams(), 2);
}

}  // namespace
