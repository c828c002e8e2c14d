/*
 * Drives modal dialogs with simulated clicks and keys and checks what ShowModal returns. Each
 * answer is queued before ShowModal blocks and then runs inside the dialog's event loop.
 */
#include "forms/dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "forms/bit_btn.h"
#include "forms_test/answer_modal.h"

using namespace forms;

namespace {

// A dialog with the two stock buttons, counting the clicks on its cancel button.
struct OkCancelDialog : TDialog {
    OkCancelDialog() {
        ok = new TBitBtn(TBitBtn::bkOK, "&Aceptar", this);
        cancel = new TBitBtn(TBitBtn::bkCancel, "&Cancelar", this);
        // Moves the button off the origin, where it would otherwise cover the OK button.
        cancel->move(100, 0);
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancelClicks; });
    }
    TBitBtn* ok;
    TBitBtn* cancel;
    int cancelClicks = 0;
};

}  // namespace

TEST(Dialog, EachWayOfClosingGivesItsModalResult) {
    struct Case {
        const char* how;
        std::function<void(OkCancelDialog&)> close;
        int result;
        int cancelClicks;
    };
    // The last column tells apart two routes to mrCancel: Escape and Alt+C act through the button
    // and count one click, while the close box bypasses it and counts none.
    const Case cases[] = {
        {"OK click", [](auto& d) { QTest::mouseClick(d.ok, Qt::LeftButton); }, mrOk, 0},
        {"Enter", [](auto& d) { QTest::keyClick(&d, Qt::Key_Return); }, mrOk, 0},
        {"Alt+A", [](auto& d) { QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier); }, mrOk, 0},
        {"Cancel click", [](auto& d) { QTest::mouseClick(d.cancel, Qt::LeftButton); }, mrCancel, 1},
        {"Alt+C", [](auto& d) { QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier); }, mrCancel, 1},
        {"Escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, mrCancel, 1},
        {"close box", [](auto& d) { d.close(); }, mrCancel, 0},
    };
    for (const Case& c : cases) {
        // A new dialog for each row starts the click count at zero.
        OkCancelDialog dlg;
        forms_test::answerModal([&](QWidget&) { c.close(dlg); });
        EXPECT_EQ(dlg.ShowModal(), c.result) << c.how;
        EXPECT_EQ(dlg.cancelClicks, c.cancelClicks) << c.how;
        EXPECT_FALSE(dlg.isVisible()) << c.how;
    }
}

TEST(Dialog, SettingTheModalResultClosesIt) {
    TDialog dlg;
    forms_test::answerModal([&](QWidget&) { dlg.SetModalResult(mrCancel); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    // Shows the same dialog again: the mrCancel left from the first run must neither close it
    // early nor be returned.
    forms_test::answerModal([&](QWidget&) { dlg.SetModalResult(mrOk); });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
}
