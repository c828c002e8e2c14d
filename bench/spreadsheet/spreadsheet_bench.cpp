// The per-cell work of an export against the spreadsheet object model: for every data cell six
// font writes, each through its own chain WorkSheet.Cells(r, c).Font.<Prop>, then the value;
// for header cells the border, fill and bold chains. Reports cells per second and the memory
// the model holds per stored cell for a million formatted cells.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <time.h>

#include <cstdio>
#include <string>

#include "automation/registry.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"

using namespace automation;

namespace {

constexpr int kFields = 7;

const Name kCells("Cells"), kFont("Font"), kSize("Size"), kBold("Bold"), kItalic("Italic"),
    kUnderline("Underline"), kColor("Color"), kName("Name"), kBorders("Borders"),
    kLineStyle("LineStyle"), kWeight("Weight"), kInterior("Interior"), kColorIndex("ColorIndex");

Variant newSheet() {
    spreadsheet::registerApplication();
    Variant app = createObject("Excel.Application");
    app.get("Workbooks").call("Add");
    return app.get("ActiveSheet");
}

void quit(const Variant& sheet) {
    Variant app = getActiveObject("Excel.Application");
    app.put("DisplayAlerts", false);
    app.call("Quit");
    (void)sheet;
}

void writeDataCell(const Variant& ws, int32_t r, int32_t c, const Variant& value) {
    ws.get(kCells, r, c).get(kFont).put(kSize, 10);
    ws.get(kCells, r, c).get(kFont).put(kBold, false);
    ws.get(kCells, r, c).get(kFont).put(kItalic, false);
    ws.get(kCells, r, c).get(kFont).put(kUnderline, false);
    ws.get(kCells, r, c).get(kFont).put(kColor, int32_t(0x80000008));
    ws.get(kCells, r, c).get(kFont).put(kName, "Courier New");
    ws.put(kCells, r, c, value);
}

spreadsheet::Workbook& bookOf() {
    auto& app = dynamic_cast<spreadsheet::Application&>(*getActiveObject("Excel.Application"));
    return *app.activeWorkbook();
}

void BM_DataCellChain(benchmark::State& state) {
    Variant ws = newSheet();
    const Variant text("Fernández García");
    int32_t row = 1, col = 1;
    for (auto _ : state) {
        writeDataCell(ws, row, col, text);
        if (++col > kFields) {
            col = 1;
            if (++row > 1000000) row = 1;
        }
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["calls/s"] =
        benchmark::Counter(20.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    quit(ws);
}
BENCHMARK(BM_DataCellChain);

void BM_HeaderCellChain(benchmark::State& state) {
    Variant ws = newSheet();
    int32_t col = 1;
    for (auto _ : state) {
        ws.put(kCells, 1, col, "CAMPO");
        ws.get(kCells, 1, col).get(kBorders, 9).put(kLineStyle, 1);
        ws.get(kCells, 1, col).get(kBorders, 9).put(kWeight, 4);
        ws.get(kCells, 1, col).get(kInterior).put(kColorIndex, 15);
        ws.get(kCells, 1, col).get(kFont).put(kBold, true);
        if (++col > 16384) col = 1;
    }
    state.counters["cells/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    quit(ws);
}
BENCHMARK(BM_HeaderCellChain);

// A million formatted data cells (7 fields per row): heap bytes per cell as malloc sees them,
// and as the cell store counts them (cells and rows, not texts).
void BM_MillionFormattedCells(benchmark::State& state) {
    const bool numbers = state.range(0) == 1;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        Variant ws = newSheet();
        const Variant text("Fernández García");  // 17 bytes of UTF-8
        for (int32_t i = 0; i < 1000000; ++i)
            writeDataCell(ws, i / kFields + 1, i % kFields + 1, numbers ? Variant(i) : text);
        size_t after = mallinfo2().uordblks;
        const auto& cells = bookOf().sheet(0).cells();
        state.counters["heap B/cell"] = double(after - before) / 1e6;
        state.counters["store B/cell"] = double(cells.cellBytes()) / double(cells.cellCount());
        state.counters["text B/cell"] = double(cells.textBytes()) / double(cells.cellCount());
        state.counters["styles"] = bookOf().styleCount();
        quit(ws);
    }
    state.counters["cells/s"] =
        benchmark::Counter(1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillionFormattedCells)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("numbers")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Columns.AutoFit of the 7 fields of a 1,000,000-record export (a client table: NIF, surnames,
// name, province, age, balance, date), against the export's own cell calls for the same rows.
void BM_AutoFitMillionRows(benchmark::State& state) {
    const char* names[] = {"Fernández", "García", "López", "Martínez", "Sánchez", "Pérez",
                           "Gómez",     "Ruiz",   "Díaz",  "Moreno",   "Álvarez", "Muñoz"};
    const char* provinces[] = {"Madrid", "Barcelona", "Valencia", "Sevilla", "A Coruña", "Álava"};
    for (auto _ : state) {
        Variant ws = newSheet();
        const int32_t rows = 1000000;
        // Processor time of this thread: the machine may be busy with other work.
        auto now = [] {
            timespec t;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
        };
        const double start = now();
        for (int32_t r = 2; r <= rows + 1; ++r) {
            char nif[16];
            std::snprintf(nif, sizeof nif, "%08lldX", (r * 7919LL) % 100000000);
            writeDataCell(ws, r, 1, nif);
            writeDataCell(ws, r, 2, std::string(names[r % 12]) + " " + names[(r / 12) % 12]);
            writeDataCell(ws, r, 3, names[(r / 144) % 12]);
            writeDataCell(ws, r, 4, provinces[r % 6]);
            writeDataCell(ws, r, 5, r % 97);
            writeDataCell(ws, r, 6, (r % 100003) * 1.25);
            writeDataCell(ws, r, 7, Variant::date(40000 + r % 9000));
        }
        const double filled = now();
        ws.get("Range", ws.get(kCells, 2, 1), ws.get(kCells, rows + 1, kFields))
            .get("Columns")
            .call("AutoFit");
        const double fitted = now();
        const double exportSeconds = filled - start;
        const double fitSeconds = fitted - filled;
        state.SetIterationTime(fitSeconds);
        state.counters["cell calls s"] = exportSeconds;
        state.counters["autofit s"] = fitSeconds;
        state.counters["autofit/calls %"] = 100 * fitSeconds / exportSeconds;
        quit(ws);
    }
}
BENCHMARK(BM_AutoFitMillionRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
