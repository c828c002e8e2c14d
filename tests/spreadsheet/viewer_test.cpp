/*
 * Drives the viewer from both sides, with mouse events on its widgets and with automation calls,
 * and checks that each side follows the other. A typical test fills a sheet, makes the application
 * visible, waits for the refresh, then finds widgets by object name and compares what they show.
 * Changes to a sheet reach the view in a delayed refresh, so a test waits before it reads the view
 * after writing, whereas a click acts on the model at once. Window placement is checked apart, on
 * plain rectangles and without any window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "app_fixture.h"
#include "viewer/cell_delegate.h"
#include "viewer/grid_view.h"
#include "viewer/window_place.h"

using automation::Variant;

namespace {

// Adds the widgets' side to the fixture: one QApplication for the process, and shortcuts from a
// workbook's number, counted from 0, to its window, grid and tabs.
class Viewer : public testing_support::AppFixture {
  protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they are static and last as long as
        // it does. It is never deleted, and a second one must not be created, hence the check on
        // instance().
        static int argc = 1;
        static char name[] = "viewer_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    // Null until the application has been made visible. grid() and tabs() use the result
    // unchecked, so call them only after that.
    QMainWindow* window(int book = 0) { return model().windowOf(model().workbook(book)); }
    spreadsheet::GridView* grid(int book = 0) {
        return window(book)->findChild<spreadsheet::GridView*>("grid");
    }
    QTabBar* tabs(int book = 0) { return window(book)->findChild<QTabBar*>("tabs"); }
    void settle() { QTest::qWait(150); }  // past the viewer's refresh timer
    // Takes row and column from 1, as automation does, while the model counts from 0: cell (4, 3)
    // is index (3, 2). The click goes to the viewport because visualRect is in its coordinates;
    // the cell must be in view.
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
    // Added while the application is already visible, so this workbook must get its window at
    // once, without another change of Visible.
    addBook();
    ASSERT_NE(window(0), nullptr);
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->isVisible());
    EXPECT_EQ(window(0)->windowTitle(), "Libro1");
    EXPECT_EQ(tabs()->count(), 3);
    EXPECT_EQ(tabs()->tabText(2), "Hoja3");
    app.put("Visible", false);
    // The window is hidden and not destroyed: window(0) still finds it.
    EXPECT_FALSE(window(0)->isVisible());
}

TEST_F(Viewer, ClickingACellMovesTheActiveCell) {
    addBook();
    app.put("Visible", true);
    settle();
    clickCell(4, 3);
    // Read without settling, since the click has to reach the model directly and not through the
    // refresh timer.
    EXPECT_EQ(app.get("ActiveCell").get("Row").toInt(), 4);
    EXPECT_EQ(app.get("ActiveCell").get("Column").toInt(), 3);
    EXPECT_EQ(window()->findChild<QLineEdit*>("nameBox")->text(), "C4");
}

TEST_F(Viewer, ContentLineShowsTheActiveCellsWholeValue) {
    const std::string text = "un texto mucho más largo que la columna en la que está";
    addBook().put("Cells", 2, 1, text);
    app.put("Visible", true);
    settle();
    auto* line = window()->findChild<QLineEdit*>("contentLine");
    clickCell(2, 1);
    EXPECT_EQ(line->text().toStdString(), text);
    // An empty cell must clear the line and not leave the former cell's text in it.
    clickCell(3, 1);
    EXPECT_EQ(line->text(), "");
}

TEST_F(Viewer, ClickingATabActivatesItsSheet) {
    addBook();
    app.put("Visible", true);
    settle();
    // Tabs count from 0, so tab 2 is the third sheet.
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
    // The spy starts after the first refresh has passed, so it counts only what the loop below
    // causes.
    QSignalSpy changes(grid()->model(), &QAbstractItemModel::dataChanged);
    // 400 changes, a font and a value for each row. The loop never returns to the event loop, so
    // the refresh timer cannot fire before settle() and all of them must come out as a single
    // dataChanged.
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
    // The model has grown with the used area, or row 200 could not be shown.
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
    // The tester is a child of the model and lives as long as it does. It therefore also watches
    // TearDown, when quitting takes the workbook away from the model.
    new QAbstractItemModelTester(sheet, QAbstractItemModelTester::FailureReportingMode::Fatal,
                                 sheet);
    // The size of the model for an empty sheet, against which both the growth and the return to a
    // smaller sheet are measured.
    const int rows = sheet->rowCount();
    const int cols = sheet->columnCount();
    Variant first = ws.get("Cells", 1, 1);
    first.put("Value", "uno");
    first.get("Font").put("Bold", true);
    first.get("Interior").put("ColorIndex", 6);
    first.get("Borders", 9).put("LineStyle", 1);
    ws.put("Cells", 2, 1, true);
    // Lies outside the present model on both sides, so rows and columns must both be added.
    // Counted from 0, the cell is index (rows + 9, cols + 2).
    ws.put("Cells", rows + 10, cols + 3, 2.5);
    settle();
    EXPECT_GT(sheet->rowCount(), rows);
    EXPECT_GT(sheet->columnCount(), cols);
    EXPECT_EQ(sheet->index(rows + 9, cols + 2).data().toString(), "2,5");
    EXPECT_TRUE(sheet->index(0, 0).data(Qt::BackgroundRole).isValid());

    app.get("ActiveWorkbook").get("Sheets", "Hoja2").call("Activate");
    settle();
    // The second sheet is empty, so the model must shrink back to its first size and drop the
    // other sheet's values.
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
    // The prompt reads this variable through a reference, so assigning it later changes the next
    // answer. TearDown takes the prompt away before it quits, so the prompt is not called once
    // these locals are gone.
    auto answer = spreadsheet::SaveAnswer::Cancel;
    spreadsheet::setSavePrompt([&](const std::string& book) {
        asked.push_back(book);
        return answer;
    });
    // Cancel refuses the close event and leaves the application running; DontSave below lets the
    // same window close and ends the application.
    EXPECT_FALSE(window()->close());
    EXPECT_TRUE(model().running());
    answer = spreadsheet::SaveAnswer::DontSave;
    EXPECT_TRUE(window()->close());
    // Asked once for each attempt to close, so the cancelled one is not remembered.
    EXPECT_EQ(asked, (std::vector<std::string>{"Libro1", "Libro1"}));
    EXPECT_FALSE(model().running());
}

// What each cell shows in its own rectangle: text runs over empty neighbours only, numbers and
// dates never do and show "#" when their column is too narrow.
TEST_F(Viewer, TextRunsOverEmptyCellsAndNarrowNumbersShowHashes) {
    Variant ws = addBook();
    const std::string title = "Un título bastante largo";
    ws.put("Cells", 1, 1, title);
    ws.put("Cells", 2, 1, title);
    ws.put("Cells", 2, 2, "B2");
    ws.put("Cells", 3, 1, 1234567890.5);
    ws.put("Cells", 4, 1, 12.5);
    ws.get("Cells", 5, 1).put("Value", Variant::date(45000));
    // Room for about six digits: "12,5" fits, while the large number in A3 and the date in A5 do
    // not.
    ws.get("Columns", 1).put("ColumnWidth", 6);
    app.put("Visible", true);
    settle();
    auto* delegate = dynamic_cast<spreadsheet::CellDelegate*>(grid()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Asks the delegate what it would draw in a cell's own rectangle, with row and column counted
    // from 1.
    auto shown = [&](int row, int col) {
        return delegate->shown(grid()->model()->index(row - 1, col - 1));
    };
    const QString full = QString::fromStdString(title);
    struct Case {
        int row, col;
        QString text;  // "#" for a row of hashes
        Qt::Alignment align;
        bool runsOn;
    } cases[] = {
        {1, 1, full, Qt::AlignLeft, true},   // its own start
        {1, 2, full, Qt::AlignLeft, true},   // the same text, running over B1
        {2, 1, full, Qt::AlignLeft, false},  // cut by B2
        {2, 2, "B2", Qt::AlignLeft, false},
        {3, 1, "#", Qt::AlignRight, false},  // too wide a number
        {3, 2, "", {}, false},               // numbers never run over
        {4, 1, "12,5", Qt::AlignRight, false},
        {5, 1, "#", Qt::AlignRight, false},  // a date too wide for six digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        auto s = shown(c.row, c.col);
        // The number of hashes depends on the font and the column width, so the test asks only for
        // at least one and nothing else.
        if (c.text == "#")
            EXPECT_TRUE(!s.text.isEmpty() && s.text.count('#') == s.text.size())
                << s.text.toStdString();
        else
            EXPECT_EQ(s.text, c.text);
        // An empty cell draws nothing, so its alignment does not matter.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(s.align, c.align);
        }
        EXPECT_EQ(s.runsOn, c.runsOn);
    }
    // And it is painted there: B1 holds ink, B3 (right of the number) none.
    QImage image = grid()->viewport()->grab().toImage();
    // Looks for a pixel darker than middle grey. The rectangle is cut by 2 pixels on each side so
    // that grid lines and the neighbours' edges do not count as text.
    auto inked = [&](int row, int col) {
        QRect r =
            grid()->visualRect(grid()->model()->index(row - 1, col - 1)).adjusted(2, 2, -2, -2);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inked(1, 2));
    EXPECT_FALSE(inked(3, 2));
}

TEST_F(Viewer, ColumnWidthsAndRowHeightsComeFromTheSheetAndSurviveRefreshes) {
    Variant ws = addBook();
    // Automation counts columns and rows from 1 and the grid from 0, so column 2 is read back as
    // columnWidth(1) and row 3 as rowHeight(2).
    ws.get("Columns", 2).put("ColumnWidth", 20);
    ws.get("Rows", 3).put("RowHeight", 30);
    ws.put("Cells", 5, 1, "grande");
    ws.get("Cells", 5, 1).get("Font").put("Size", 18);
    app.put("Visible", true);
    settle();
    EXPECT_EQ(grid()->columnWidth(1), 145);  // 20 digits of 7 pixels and the padding
    EXPECT_EQ(grid()->rowHeight(2), 40);     // 30 points
    // Row 5 has no height of its own; it must grow to hold the 18-point text.
    EXPECT_GT(grid()->rowHeight(4), grid()->rowHeight(0));
    ws.get("Columns", 2).put("ColumnWidth", 10);
    settle();
    // 10 digits of 7 pixels and 5 of padding.
    EXPECT_EQ(grid()->columnWidth(1), 75);
    EXPECT_EQ(grid()->rowHeight(2), 40);  // kept through later refreshes
}

// Each sheet shows its own row heights, whichever sheet was shown before it.
TEST_F(Viewer, EachSheetShowsItsOwnRowHeights) {
    Variant ws = addBook();
    ws.get("Rows", 3).put("RowHeight", 30);
    app.get("ActiveWorkbook").get("Worksheets", 2).get("Rows", 5).put("RowHeight", 45);
    app.put("Visible", true);
    settle();
    // Row 1 is given no height on any sheet, so it serves as the measure of an untouched row.
    const int normal = grid()->rowHeight(0);
    const struct {
        const char* fault;
        int tab;
        // The values of row3 and row5 are pixels at 96 per inch: 30 points make 40 and 45 points
        // make 60.
        int row3;
        int row5;
    } cases[] = {
        {"a sheet without heights kept the first sheet's tall row", 2, normal, normal},
        {"the second sheet showed the first sheet's tall row", 1, normal, 60},
        {"back on the first sheet, the second sheet's tall row stayed", 0, 40, normal},
    };
    // The order of the cases matters: from the first sheet to the untouched third, then to the
    // second and back, so each step could inherit a tall row from the sheet before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(c.tab).center());
        settle();
        ASSERT_EQ(tabs()->currentIndex(), c.tab);
        EXPECT_EQ(grid()->rowHeight(2), c.row3);
        EXPECT_EQ(grid()->rowHeight(4), c.row5);
    }
}

TEST_F(Viewer, DraggingAColumnEdgeSetsTheWidthAndADoubleClickFitsIt) {
    Variant ws = addBook();
    ws.put("Cells", 1, 1, "un texto que no cabe en la columna");
    app.put("Visible", true);
    settle();
    QHeaderView* header = grid()->horizontalHeader();
    QWidget* target = header->viewport();
    // The last pixel of column 1, where the header takes a press as the start of a resize and not
    // as a click on the column.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(edge, y));
    // Built by hand so that it carries the left button as held down, which makes the move a drag.
    // The button that caused the event is none, as for any move.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 70, y),
                     target->mapToGlobal(QPointF(edge + 70, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(edge + 70, y));
    // An untouched column is 64 pixels wide. Dragged by 70 it has 134, and (134 - 5) / 7 gives the
    // 18.43 digits checked next.
    EXPECT_EQ(grid()->columnWidth(0), 64 + 70);
    EXPECT_DOUBLE_EQ(ws.get("Columns", 1).get("ColumnWidth").toDouble(), 18.43);  // 134 pixels
    EXPECT_FALSE(app.get("ActiveWorkbook").get("Saved").toBool());

    // The drag has moved the edge, so its position is worked out again for the double click.
    const int fitted = grid()->columnWidth(0);
    QTest::mouseDClick(target, Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(0) + fitted - 1, y));
    settle();
    const double width = ws.get("Columns", 1).get("ColumnWidth").toDouble();
    // Fitting again through automation must not change the width: a double click and AutoFit have
    // to give the same result.
    ws.get("Columns", 1).call("AutoFit");
    EXPECT_DOUBLE_EQ(width, ws.get("Columns", 1).get("ColumnWidth").toDouble());
    // Shows that the double click replaced the dragged width.
    EXPECT_NE(width, 18.43);
}

TEST_F(Viewer, FrozenRowsStayInPlaceWhileTheRestScrolls) {
    Variant ws = addBook();
    for (int r = 1; r <= 300; ++r) ws.put("Cells", r, 1, "fila " + std::to_string(r));
    Variant window = app.get("ActiveWindow");
    window.put("SplitRow", 2);
    window.put("FreezePanes", true);
    app.put("Visible", true);
    settle();
    QTableView* top = grid()->topPane();
    ASSERT_TRUE(top->isVisible());
    // The frozen pane is exactly as high as its two rows, so it covers no part of a third.
    EXPECT_EQ(top->height(), grid()->rowHeight(0) + grid()->rowHeight(1));
    QScrollBar* bar = grid()->verticalScrollBar();
    for (int i = 0; i < 5; ++i)  // page down on the scroll bar's trough
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
    // Makes sure that the paging did scroll, as the checks below would mean little at the top of
    // the sheet.
    ASSERT_GT(bar->value(), 20);
    // The first rows still show at the top; below them, the rows scrolled to.
    auto rowAt = [&](int y) {
        // Finds the row seen at a height y below the top of the grid's viewport. childAt gives the
        // viewport on top there, the frozen pane's or the grid's own; its parent is the table
        // view, which is asked for the row in that viewport's coordinates. The result is -1 where
        // no table is hit.
        QPoint inGrid(grid()->viewport()->x() + 10, grid()->viewport()->y() + y);
        QWidget* hit = grid()->childAt(inGrid);
        auto* view = qobject_cast<QTableView*>(hit ? hit->parentWidget() : nullptr);
        if (!view) return -1;
        return view->indexAt(hit->mapFrom(grid(), inGrid)).row();
    };
    EXPECT_EQ(rowAt(2), 0);
    EXPECT_EQ(rowAt(grid()->rowHeight(0) + 2), 1);
    // The bar counts rows. The grid's first two scrolled rows lie behind the frozen pane, so the
    // first one seen below it is the bar's value plus 2.
    EXPECT_EQ(rowAt(top->height() + 2), bar->value() + 2);
    EXPECT_EQ(top->model()->index(0, 0).data().toString(), "fila 1");
    // Choosing a cell far below scrolls the rest, never the frozen rows.
    app.get("ActiveSheet").get("Cells", 250, 1).call("Select");
    settle();
    EXPECT_EQ(rowAt(2), 0);
    // The pane has a scroll bar of its own, which must not follow the selection.
    EXPECT_EQ(top->verticalScrollBar()->value(), 0);
}

// A click on the drop-down of a header cell, choices in its list and "Aceptar": the rows that
// do not match are hidden from the view, and the sheet keeps them.
TEST_F(Viewer, FilterDropDownHidesRowsNotMatchingTheChosenValues) {
    struct Case {
        const char* name;
        std::vector<QString> clicks;  // list items clicked in order
        std::vector<int> hiddenRows;  // 1-based
    } cases[] = {
        {"one value away", {"Sevilla"}, {3, 5}},
        {"only one value", {"(Seleccionar todo)", "Madrid"}, {3, 4, 5}},
        {"blanks away", {"(Vacías)"}, {4}},
        {"nothing changed", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Variant ws = addBook();
        const char* provinces[] = {"Provincia", "Madrid", "Sevilla", "", "Sevilla", "Madrid"};
        for (int r = 1; r <= 6; ++r) {
            // Row 4 is left unwritten, so it is a truly empty cell that "(Vacías)" has to match;
            // its number in column 2 keeps it within the used area.
            if (*provinces[r - 1]) ws.put("Cells", r, 1, provinces[r - 1]);
            ws.put("Cells", r, 2, r);
        }
        ws.get("Range", "A1:B6").call("AutoFilter");
        app.put("Visible", true);
        settle();
        QModelIndex header = grid()->model()->index(0, 0);
        // The button's place is worked out from the cell's rectangle by the delegate's own
        // function, so the click follows any change in its size or position.
        QRect button = spreadsheet::CellDelegate::buttonRect(grid()->visualRect(header));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, button.center());
        auto* popup = window()->findChild<QWidget*>("filterPopup");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isVisible());
        auto* list = popup->findChild<QListWidget*>("filterValues");
        for (const QString& text : c.clicks) {
            auto found = list->findItems(text, Qt::MatchExactly);
            // Exactly one item: "Sevilla" and "Madrid" occur twice in the data but must be listed
            // once.
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(found[0]).center());
        }
        QPushButton* accept = nullptr;
        for (auto* b : popup->findChildren<QPushButton*>())
            if (b->text() == "Aceptar") accept = b;
        ASSERT_NE(accept, nullptr);
        QTest::mouseClick(accept, Qt::LeftButton);
        // Goes on to row 8, because rows 7 and 8 lie below the filtered range and must stay
        // visible.
        for (int r = 1; r <= 8; ++r) {
            bool expected =
                std::find(c.hiddenRows.begin(), c.hiddenRows.end(), r) != c.hiddenRows.end();
            EXPECT_EQ(grid()->isRowHidden(r - 1), expected) << "row " << r;
        }
        EXPECT_EQ(ws.get("Cells", 3, 1).get("Value").toString(), "Sevilla");
        EXPECT_TRUE(ws.get("AutoFilterMode").toBool());
        // Marked as saved so that closing asks nothing. The workbook must be gone before the next
        // case, since window() and grid() look at workbook 0.
        app.get("ActiveWorkbook").put("Saved", true);
        app.get("ActiveWorkbook").call("Close");
    }
}

// The viewer opened over the main window, covering its buttons and lists.
TEST(WindowPlace, NewWindowGoesBesideTheOthers) {
    const QSize viewer(760, 480);
    const QSize minimum(240, 160);
    const QRect wide(0, 0, 1920, 1040), small(0, 0, 800, 600);
    // Rectangles are x, y, width and height, and windows stand 8 pixels apart. To the right: 0 +
    // 481 + 8 = 489. To the left, when the right lacks room: 1400 - 8 - 760 = 632. Below, when
    // neither side has room: 403 + 8 = 411. On the small screen the right side leaves 800 - 489 =
    // 311 pixels, above the minimum of 240, so the width shrinks to that.
    const struct {
        const char* fault;
        QRect others;
        QRect screen;
        QRect placed;
    } cases[] = {
        {"covered the window instead of going to its right",
         {0, 0, 481, 403},
         wide,
         {489, 0, 760, 480}},
        {"went off the screen right of a window at the right edge",
         {1400, 100, 481, 403},
         wide,
         {632, 100, 760, 480}},
        {"covered a window with no room beside it", {500, 0, 900, 403}, wide, {500, 411, 760, 480}},
        {"covered the window on a small screen rather than shrinking",
         {0, 0, 481, 403},
         small,
         {489, 0, 311, 480}},
        {"left the screen when no room is large enough",
         {100, 100, 600, 400},
         small,
         {40, 100, 760, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // In the last case each side leaves at most 92 pixels, below the minimum, so the window
        // keeps its full size and covers the others, moved left to 800 - 760 = 40 to stay on the
        // screen.
        const QRect placed = spreadsheet::placeBeside(viewer, c.others, c.screen, minimum);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(c.screen.contains(placed));
    }
}

}  // namespace
