/*
 * Drives the data-bound Qt controls against a real table file: GridModel, TDBGrid and TDBNavigator
 * reach a TTable through a TDataSource. The checks run both ways, from table calls to what the
 * controls show, and from clicks and model edits back to the table. The fixture creates the
 * application object, writes the file, opens the table and connects the source before each test.
 * Table record numbers start at 1 and model rows at 0, so row 3 is record 4.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHelpEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "data/table.h"
#include "data_controls/db_grid.h"
#include "data_controls/navigator.h"
#include "dbf_builder.h"

using namespace data;
using namespace data_controls;

namespace {

// QApplication keeps referring to argc and argv, so these are static. The object is created at the
// first call, shared by all tests and never deleted, as a process may have only one.
QApplication& app() {
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Presses the button of the next message box that opens; returns its text through *text.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    // The timer fires once an event loop runs, which is the message box's own loop while the code
    // that opened it waits. This must therefore be called before the click that opens the box, and
    // *text must still exist when the timer fires.
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            if (text) *text = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
            return;
        }
        answerNextMessageBox(button, text);  // not shown yet
    });
}

class Controls : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        DbfBuilder b;
        b.field("NOMBRE", 'C', 12).field("EDAD", 'N', 3).field("ALTA", 'D', 8);
        // Record 3 is written as deleted, so five are visible: 1, 2, 4, 5 and 6. Model row 2 is
        // thus "Nombre 4", aged 24, dated 2020-01-04.
        for (int i = 1; i <= 6; ++i)
            b.record({"Nombre " + std::to_string(i), std::to_string(20 + i),
                      "2020010" + std::to_string(i)},
                     i == 3);
        b.write(QDir(dir.path()).filePath("c.dbf").toStdString());
        table.SetDatabaseName(dir.path());
        table.SetTableName("c.dbf");
        table.Open();
        source.SetDataSet(&table);
    }
    // Members are destroyed in reverse order: the source goes before the table, and the table
    // before the folder holding its file.
    QTemporaryDir dir;
    TTable table;
    TDataSource source;
};

TEST_F(Controls, ModelShowsTheTableAndPassesTheModelTester) {
    GridModel model(&source);
    // Watches the model's signals through all the changes below and aborts on the first
    // inconsistency, for example a row count that changes without notice.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "EDAD");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "Nombre 4");
    EXPECT_EQ(model.data(model.index(2, 1)).toInt(), 24);
    EXPECT_EQ(model.data(model.index(2, 2)).toDate(), QDate(2020, 1, 4));

    table.Append();
    table.Fields(0).SetValue("Nueva");
    table.Post();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.currentRow(), 5);
    table.First();
    table.Delete();
    EXPECT_EQ(model.rowCount(), 5);
    // A closed table has neither rows nor columns. Reopening brings back five rows, the five
    // original ones plus the added one less the deleted one.
    table.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    table.Open();
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(Controls, ModelEditsWriteThroughAndRefusalsChangeNothing) {
    GridModel model(&source);
    QSignalSpy errors(&model, &GridModel::errorOccurred);
    EXPECT_TRUE(model.setData(model.index(1, 1), 55));
    // 5000 needs four digits and EDAD has three. The refusal must emit one error and leave the
    // table browsing, not stuck in an edit.
    EXPECT_FALSE(model.setData(model.index(0, 1), 5000));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(table.State(), dsBrowse);
    // A second table object reads the file itself, which proves that 55 was written and that the
    // refused value was not.
    TTable again;
    again.SetDatabaseName(dir.path());
    again.SetTableName("c.dbf");
    again.Open();
    EXPECT_EQ(again.Fields(1).Value().asInt(), 21);
    again.Next();
    EXPECT_EQ(again.Fields(1).Value().asInt(), 55);
}

TEST_F(Controls, DisabledControlsHoldBackMovesUntilTheLastEnable) {
    GridModel model(&source);
    QSignalSpy moves(&model, &GridModel::currentRowChanged);
    table.DisableControls();
    // Calls nest, so two disables need two enables.
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
    }
    table.Append();
    table.Post();
    EXPECT_EQ(moves.count(), 0);
    // The model keeps its old row and row count although the table has moved and grown.
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(model.rowCount(), 5);
    table.EnableControls();
    EXPECT_EQ(moves.count(), 0);
    table.EnableControls();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.currentRow(), 5);
    // The whole loop and the append are reported as a single move to the final row.
    EXPECT_EQ(moves.count(), 1);
    table.EnableControls();  // one too many: harmless
    // The model still follows, so the surplus enable did not upset the nesting count.
    table.First();
    EXPECT_EQ(model.currentRow(), 0);
}

TEST_F(Controls, GridFollowsTheRecordAndClicksMoveIt) {
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(400, 300);
    grid.show();
    // The cell rectangle and the click below need a window that is really shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    table.Next();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    QRect cell = grid.visualRect(grid.model()->index(3, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table.RecNo(), 4);
    // Record 4 holds "Nombre 5" because the deleted third record is not counted.
    EXPECT_EQ(table.Fields(0).AsString(), "Nombre 5");
}

TEST_F(Controls, NavigatorButtonsActOnTheDataSet) {
    TDBNavigator nav;
    nav.SetDataSource(&source);
    nav.show();
    auto click = [&](TNavigateBtn b) { QTest::mouseClick(nav.button(b), Qt::LeftButton); };
    auto enabled = [&](TNavigateBtn b) { return nav.button(b)->isEnabled(); };
    // Buttons carry their enum name as object name, so they can be looked up by it.
    EXPECT_EQ(nav.findChild<QToolButton*>("nbRefresh"), nav.button(nbRefresh));
    EXPECT_FALSE(enabled(nbFirst));
    EXPECT_FALSE(enabled(nbPost));
    click(nbNext);
    EXPECT_EQ(table.RecNo(), 2);
    click(nbLast);
    EXPECT_EQ(table.RecNo(), 5);
    // Moving to the last record raises Eof(), which disables the forward button.
    EXPECT_FALSE(enabled(nbNext));
    click(nbPrior);
    EXPECT_EQ(table.RecNo(), 4);
    click(nbFirst);
    EXPECT_EQ(table.RecNo(), 1);

    click(nbEdit);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_TRUE(enabled(nbPost));
    EXPECT_FALSE(enabled(nbInsert));
    // The value is accepted here; its width is checked only when the record is posted.
    table.Fields(1).SetValue(1000);  // too wide for the field
    QString message;
    // Set up before the click, because the click does not return until the box has been answered.
    answerNextMessageBox(QMessageBox::Ok, &message);
    click(nbPost);
    EXPECT_TRUE(message.contains("EDAD")) << message.toStdString();
    // A failed post keeps the edit open so that the value can be corrected; cancelling then
    // restores 21.
    EXPECT_EQ(table.State(), dsEdit);
    click(nbCancel);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.Fields(1).Value().asInt(), 21);

    // Deleting asks first, and answering No must leave all five records.
    answerNextMessageBox(QMessageBox::No);
    click(nbDelete);
    EXPECT_EQ(table.RecordCount(), 5);
    answerNextMessageBox(QMessageBox::Yes, &message);
    click(nbDelete);
    EXPECT_EQ(message, QString::fromUtf8("¿Borrar el registro?"));
    EXPECT_EQ(table.RecordCount(), 4);

    click(nbInsert);
    EXPECT_EQ(table.State(), dsInsert);
    table.Fields(0).SetValue("Otro");
    click(nbPost);
    EXPECT_EQ(table.RecordCount(), 5);
    click(nbRefresh);
    // Refreshing keeps the cursor on the record just inserted.
    EXPECT_EQ(table.Fields(0).AsString(), "Otro");
}

// The main window has hints off; its navigator showed "Primer registro"... all the same.
TEST_F(Controls, NavigatorShowsHintsOnlyWhenAskedLikeAWindowWithHintsOff) {
    TDBNavigator nav;
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    EXPECT_FALSE(nav.ShowHint());
    auto hover = [&](TNavigateBtn which) {
        QToolButton* b = nav.button(which);
        // The tooltip event is sent directly, so there is no need to wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &help);
        // Without a tip text the widget ignores the event. Checking that first keeps a tip still
        // showing from an earlier call from being taken for this one.
        const QString shown = help.isAccepted() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown.toStdString();
    };
    for (TNavigateBtn b : {nbFirst, nbPost, nbRefresh}) EXPECT_EQ(hover(b), "") << b;
    nav.SetShowHint(true);
    EXPECT_EQ(hover(nbFirst), "Primer registro");
    EXPECT_EQ(hover(nbRefresh), "Refrescar datos");
    nav.SetShowHint(false);
    EXPECT_EQ(hover(nbFirst), "");
}

TEST_F(Controls, NavigatorOnAReadOnlyOrClosedTable) {
    TDBNavigator nav;
    nav.SetDataSource(&source);
    // Closed after the navigator was connected, so the buttons must react to the change and not
    // just start out disabled.
    table.Close();
    for (int b = nbFirst; b <= nbRefresh; ++b)
        EXPECT_FALSE(nav.button(static_cast<TNavigateBtn>(b))->isEnabled()) << b;
    // Read-only is set before opening. Moving stays possible, while the buttons that would change
    // data are disabled.
    table.SetReadOnly(true);
    table.Open();
    EXPECT_TRUE(nav.button(nbNext)->isEnabled());
    EXPECT_FALSE(nav.button(nbInsert)->isEnabled());
    EXPECT_FALSE(nav.button(nbEdit)->isEnabled());
    EXPECT_FALSE(nav.button(nbDelete)->isEnabled());
}

}  // namespace
