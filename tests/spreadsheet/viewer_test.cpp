#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "app_fixture.h"

using automation::Variant;

namespace {

class Viewer : public testing_support::AppFixture {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "viewer_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    QMainWindow* window(int book = 0) { return model().windowOf(model().workbook(book)); }
    QTableView* grid(int book = 0) { return window(book)->findChild<QTableView*>("grid"); }
    QTabBar* tabs(int book = 0) { return window(book)->findChild<QTabBar*>("tabs"); }
    void settle() { QTest::qWait(150); }  // past the viewer's refresh timer
    void clickCell(int row, int col) {
        QModelIndex index = grid()->model()->index(row - 1, col - 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(index).center());
    }
};

TEST_F(Viewer, OneWindowPerWorkbookWhileVisible) {
    addBook();
    EXPECT_EQ(window(), nullptr);  // not visible yet
    app.put("Visible", true);
    addBook();
    ASSERT_NE(window(0), nullptr);
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->isVisible());
    EXPECT_EQ(window(0)->windowTitle(), "Libro1");
    EXPECT_EQ(tabs()->count(), 3);
    EXPECT_EQ(tabs()->tabText(2), "Hoja3");
    app.put("Visible", false);
    EXPECT_FALSE(window(0)->isVisible());
}

TEST_F(Viewer, ClickingACellMovesTheActiveCell) {
    addBook();
    app.put("Visible", true);
    settle();
    clickCell(4, 3);
    EXPECT_EQ(app.get("ActiveCell").get("Row").toInt(), 4);
    EXPECT_EQ(app.get("ActiveCell").get("Column").toInt(), 3);
    EXPECT_EQ(window()->findChild<QLineEdit*>("nameBox")->text(), "C4");
}

TEST_F(Viewer, ClickingATabActivatesItsSheet) {
    addBook();
    app.put("Visible", true);
    settle();
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(2).center());
    EXPECT_EQ(app.get("ActiveSheet").get("Name").toString(), "Hoja3");
    // And the other way round: activating a sheet through automation shows it.
    app.get("ActiveWorkbook").get("Sheets", "Hoja2").call("Activate");
    settle();
    EXPECT_EQ(tabs()->currentIndex(), 1);
}

TEST_F(Viewer, CellsWrittenWhileShownAppearInOneRefresh) {
    Variant ws = addBook();
    app.put("Visible", true);
    settle();
    QSignalSpy changes(grid()->model(), &QAbstractItemModel::dataChanged);
    for (int r = 1; r <= 200; ++r) {
        ws.get("Cells", r, 1).get("Font").put("Bold", true);
        ws.put("Cells", r, 1, "fila " + std::to_string(r));
    }
    EXPECT_EQ(changes.count(), 0);  // nothing repainted per cell
    settle();
    EXPECT_EQ(changes.count(), 1);
    QModelIndex cell = grid()->model()->index(199, 0);
    EXPECT_EQ(cell.data().toString(), "fila 200");
    EXPECT_TRUE(cell.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_GE(grid()->model()->rowCount(), 200);
}

// The model behind the grid, checked by Qt's model tester (a failed check aborts the program)
// while it grows with the used area, shows every cell format, switches sheets and loses its
// workbook.
TEST_F(Viewer, SheetModelPassesTheModelTester) {
    Variant ws = addBook();
    app.put("Visible", true);
    settle();
    QAbstractItemModel* sheet = grid()->model();
    new QAbstractItemModelTester(sheet, QAbstractItemModelTester::FailureReportingMode::Fatal,
                                 sheet);
    const int rows = sheet->rowCount();
    const int cols = sheet->columnCount();
    Variant first = ws.get("Cells", 1, 1);
    first.put("Value", "uno");
    first.get("Font").put("Bold", true);
    first.get("Interior").put("ColorIndex", 6);
    first.get("Borders", 9).put("LineStyle", 1);
    ws.put("Cells", 2, 1, true);
    ws.put("Cells", rows + 10, cols + 3, 2.5);
    settle();
    EXPECT_GT(sheet->rowCount(), rows);
    EXPECT_GT(sheet->columnCount(), cols);
    EXPECT_EQ(sheet->index(rows + 9, cols + 2).data().toString(), "2,5");
    EXPECT_TRUE(sheet->index(0, 0).data(Qt::BackgroundRole).isValid());

    app.get("ActiveWorkbook").get("Sheets", "Hoja2").call("Activate");
    settle();
    EXPECT_EQ(sheet->rowCount(), rows);
    EXPECT_EQ(sheet->index(0, 0).data().toString(), "");
    app.get("ActiveWorkbook").get("Sheets", "Hoja1").call("Activate");
    settle();
    EXPECT_EQ(sheet->index(0, 0).data().toString(), "uno");
}

TEST_F(Viewer, ClosingTheLastWindowIsQuittingWithTheSavePrompt) {
    addBook().put("Cells", 1, 1, "sin guardar");
    app.put("Visible", true);
    settle();
    std::vector<std::string> asked;
    auto answer = spreadsheet::SaveAnswer::Cancel;
    spreadsheet::setSavePrompt([&](const std::string& book) {
        asked.push_back(book);
        return answer;
    });
    EXPECT_FALSE(window()->close());
    EXPECT_TRUE(model().running());
    answer = spreadsheet::SaveAnswer::DontSave;
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(asked, (std::vector<std::string>{"Libro1", "Libro1"}));
    EXPECT_FALSE(model().running());
}

}  // namespace
