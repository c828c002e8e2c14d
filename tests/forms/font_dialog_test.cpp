/*
 * Operates the font dialog through its controls, found by object name, and checks which edits
 * reach the font. The answers run while Execute blocks, so they see the open dialog; the checks
 * after it see the font as OK or Escape left it.
 */
#include "forms/font_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "forms/bit_btn.h"
#include "forms_test/answer_modal.h"

using namespace forms;
using forms_test::answerModal;
using forms_test::child;

namespace {

// Clicks a check box on its indicator (the middle of a wide box is not part of it).
void toggle(QWidget& dlg, const char* name) {
    QCheckBox& box = child<QCheckBox>(dlg, name);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
}

// Changes every setting the tests look at except bold, so a bold font must still be bold
// afterwards.
void editEverything(QWidget& dlg) {
    child<QComboBox>(dlg, "cbName").setCurrentText("Arial");
    child<QSpinBox>(dlg, "sbSize").setValue(14);
    toggle(dlg, "chItalic");
    toggle(dlg, "chUnderline");
    toggle(dlg, "chStrikeOut");
    QComboBox& color = child<QComboBox>(dlg, "cbColor");
    // Looks the colour up by its stored value, so neither the item's caption nor its position
    // matters.
    color.setCurrentIndex(color.findData(clFuchsia));
}

}  // namespace

TEST(FontDialog, ShowsTheFontAndTakesTheChoiceOnOk) {
    TFontDialog fd;
    fd.Font()->SetName("Arial");
    fd.Font()->SetSize(18);
    fd.Font()->SetColor(clTeal);
    fd.Font()->SetStyle(fsBold);
    answerModal([](QWidget& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Fuente");
        EXPECT_EQ(child<QComboBox>(dlg, "cbName").currentText(), "Arial");
        EXPECT_EQ(child<QSpinBox>(dlg, "sbSize").value(), 18);
        EXPECT_TRUE(child<QCheckBox>(dlg, "chBold").isChecked());
        EXPECT_EQ(child<QComboBox>(dlg, "cbColor").currentData().toInt(), clTeal);
        editEverything(dlg);
        // The sample label is checked before OK is clicked, so it has to follow the controls while
        // the dialog is open.
        const QLabel& sample = child<QLabel>(dlg, "lbSample");
        EXPECT_TRUE(sample.font().strikeOut());
        EXPECT_EQ(sample.palette().color(QPalette::WindowText), QColor(255, 0, 255));
        QTest::mouseClick(&child<TBitBtn>(dlg, "btnAceptar"), Qt::LeftButton);
    });
    ASSERT_TRUE(fd.Execute());
    EXPECT_EQ(fd.Font()->Name(), "Arial");
    EXPECT_EQ(fd.Font()->Size(), 14);
    EXPECT_EQ(fd.Font()->Color(), clFuchsia);
    EXPECT_EQ(fd.Font()->Style(), fsBold | fsItalic | fsUnderline | fsStrikeOut);
}

TEST(FontDialog, CancelKeepsTheFontAndASystemColourSurvivesOk) {
    TFontDialog fd;
    TFont before;
    // A copy is needed because Execute works on the font that fd.Font() points to.
    before.Assign(*fd.Font());
    answerModal([](QWidget& dlg) {
        editEverything(dlg);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(fd.Execute());
    EXPECT_TRUE(*fd.Font() == before);

    // Accepts without touching a control. The colour must come back as the system reference
    // clWindowText, not as the RGB value it currently resolves to.
    answerModal([](QWidget& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); });
    EXPECT_TRUE(fd.Execute());
    EXPECT_EQ(fd.Font()->Color(), clWindowText);
    EXPECT_TRUE(*fd.Font() == before);
}
