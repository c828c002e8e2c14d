// The viewer on a sheet of 1,000,000 records of 7 fields (a client table, as an export leaves
// it: bold header, frozen header row, autofilter, fitted columns): the time to show the window,
// the time to show a change of one cell, and the time from a jump to the end of the sheet (or
// back to its top) to the grid drawn there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <string>

#include "automation/registry.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"
#include "viewer/book_window.h"
#include "viewer/grid_view.h"

using namespace automation;

namespace {

// Records without the header: they fill rows 2 to 1,000,001, so the literal ranges ending in
// G1000001 have to change together with this number.
constexpr int32_t kRows = 1000000;
constexpr int kFields = 7;

// Builds the workbook through automation calls and returns the application, from which the caller
// reaches both the sheet and the window.
Variant filledSheet() {
    spreadsheet::registerApplication();
    Variant app = createObject("Excel.Application");
    app.get("Workbooks").call("Add");
    Variant ws = app.get("ActiveSheet");
    const Name cells("Cells");
    const char* names[] = {"Fernández", "García", "López", "Martínez", "Sánchez", "Pérez",
                           "Gómez",     "Ruiz",   "Díaz",  "Moreno",   "Álvarez", "Muñoz"};
    const char* header[] = {"NIF", "APELLIDOS", "NOMBRE", "PROVINCIA", "EDAD", "SALDO", "ALTA"};
    for (int c = 1; c <= kFields; ++c) ws.put(cells, 1, c, header[c - 1]);
    for (int32_t r = 2; r <= kRows + 1; ++r) {
        char nif[16];
        // The product passes the 32-bit range in the later rows, hence the 64-bit step; the
        // remainder keeps it to 8 digits. Row 2 gives 15838, written as 00015838X.
        std::snprintf(nif, sizeof nif, "%08dX", int(int64_t(r) * 7919 % 100000000));
        ws.put(cells, r, 1, nif);
        // The first surname changes with every row and the second every 12 rows, so the pairs
        // repeat after 144 rows; row 2 gets "López Fernández".
        ws.put(cells, r, 2, std::string(names[r % 12]) + " " + names[(r / 12) % 12]);
        ws.put(cells, r, 3, names[(r / 144) % 12]);
        ws.put(cells, r, 4, names[r % 5]);
        ws.put(cells, r, 5, r % 97);
        ws.put(cells, r, 6, (r % 100003) * 1.25);
        ws.put(cells, r, 7, Variant::date(40000 + r % 9000));
    }
    ws.get("Range", "A1:G1").get("Font").put("Bold", true);
    ws.get("Range", "A1:G1000001").get("Columns").call("AutoFit");
    ws.get("Range", "A1:G1000001").call("AutoFilter");
    Variant window = app.get("ActiveWindow");
    // The split goes first because freezing holds the rows above it, here the header.
    window.put("SplitRow", 1);
    window.put("FreezePanes", true);
    return app;
}

// Looks the grid up by its Qt object name among the window's children; it is called once the
// application has been made visible.
spreadsheet::GridView* gridOf(const Variant& app) {
    auto& model = dynamic_cast<spreadsheet::Application&>(*app.toObject());
    QMainWindow* window = model.windowOf(*model.activeWorkbook());
    return window->findChild<spreadsheet::GridView*>("grid");
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The sheet is filled before the first clock reading, so the fill is in none of the figures.
// Showing and changing a cell are timed once each and reported as counters; only the jumps are
// iterations.
void BM_ViewerMillionRows(benchmark::State& state) {
    Variant app = filledSheet();
    auto start = std::chrono::steady_clock::now();
    app.put("Visible", true);
    spreadsheet::GridView* grid = gridOf(app);
    grid->window()->resize(1000, 700);
    // Delivers the pending show and resize events; repaint then draws at once instead of queueing
    // an update, so the drawing falls inside the measured time.
    QApplication::processEvents();
    grid->viewport()->repaint();
    state.counters["show ms"] = since(start);
    start = std::chrono::steady_clock::now();
    app.get("ActiveSheet").put("Cells", 5, 2, "cambio");
    qobject_cast<spreadsheet::BookWindow*>(grid->window())->refresh();
    grid->viewport()->repaint();
    state.counters["change ms"] = since(start);
    bool atEnd = false;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        // Jumps alternate, starting with the one to the end, so the 20 iterations make 10 in each
        // direction and each has the whole sheet to cross.
        atEnd ? grid->scrollToTop() : grid->scrollToBottom();
        grid->viewport()->repaint();
        for (QTableView* view : grid->views()) view->viewport()->repaint();
        // since gives milliseconds, while the library expects seconds.
        state.SetIterationTime(since(start) / 1000);
        atEnd = !atEnd;
    }
    state.counters["rows"] = grid->model()->rowCount();
    // Keeps Quit from stopping at a question about the unsaved workbook.
    app.put("DisplayAlerts", false);
    app.call("Quit");
}
BENCHMARK(BM_ViewerMillionRows)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is built, which is when Qt chooses its platform; a value
    // already in the environment wins.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
