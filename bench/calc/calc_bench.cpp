// The export into a headless LibreOffice Calc of its own (started as the provider starts one:
// private profile, private pipe), in one run:
//   (a) N generated clients (NIF, APELLIDOS, NOMBRE, PROVINCIA) with title, condition and header,
//       through TExceldatos into a new workbook, until the last cell's value reads back;
//   (b) the same Calc opening the .xlsx of that export (hidden) and closing it;
// medians of 3, the ratio a/b against its target 2, and the demo (the 50 records of
// samples/Clientes.dbf as the window exports them, from C10) from connect to the last row read
// back, against 1 s. Also the remote calls the provider made, per record.
//   bench_calc [records]      (default 100000)
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <osl/file.hxx>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "clientes_writer.h"
#include "data/table.h"
#include "demo_layout.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "session.h"
#include "started_calc.h"

namespace {

using namespace exceldatos;
using automation::Variant;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of this process (user and system), to tell our work from Calc's.
double cpuSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::FILE* devnull() {
    static std::FILE* f = std::fopen("/dev/null", "w");
    return f;
}

// The window's layout: title, condition and header from `x`, `y`, with the demo's fonts.
void layout(TExceldatos& ed, data::TTable& table, const std::string& title,
            const std::string& condition, int x, int y) {
    ed.SetUi(std::make_unique<ConsoleExportUi>(devnull(), false));
    ed.SetTable(&table);
    ed.LoadFields();
    test_support::setDemoLayout(ed, title, condition, x, y);
    ed.SetFormaAper(xoNewWorkBook);  // into the running Calc
}

void openTable(data::TTable& table, const std::string& folder, const std::string& name) {
    table.SetDatabaseName(QString::fromStdString(folder));
    table.SetTableName(QString::fromStdString(name));
    table.SetReadOnly(true);
    table.Open();
}

// Connects, exports and reads the last record's last field back: Calc then holds every cell.
// Returns the seconds from `from` (connect or export).
double exportRun(TExceldatos& ed, int64_t records, int x, int y, bool timeConnect) {
    auto t0 = Clock::now();
    ed.SetConnected(true);
    if (!ed.Connected()) throw std::runtime_error("connect failed: " + ed.LastError());
    if (!timeConnect) t0 = Clock::now();
    ed.Export("");
    if (!ed.LastError().empty()) throw std::runtime_error("export failed: " + ed.LastError());
    const int lastRow = y + 2 + static_cast<int>(records);
    const Variant last = ed.WorkSheet().get("Cells", lastRow, x + 3).get("Value");
    const double s = seconds(t0);
    if (last.toString().empty())
        throw std::runtime_error("the last cell is empty: the export did not arrive");
    return s;
}

calc::OUString fileUrl(const std::string& path) {
    calc::OUString url;
    osl::FileBase::getFileURLFromSystemPath(calc::toUno(path), url);
    return url;
}

// Opens the file hidden in the Calc of `session` and closes it.
double loadRun(calc::Session& session, const std::string& path) {
    const auto t0 = Clock::now();
    session.run(
        [&] {
            css::uno::Sequence<css::beans::PropertyValue> props(1);
            props.getArray()[0].Name = "Hidden";
            props.getArray()[0].Value <<= true;
            calc::Reference<css::lang::XComponent> doc =
                calc::Reference<css::frame::XComponentLoader>(session.desktop(),
                                                              calc::UNO_QUERY_THROW)
                    ->loadComponentFromURL(fileUrl(path), "_blank", 0, props);
            calc::Reference<css::util::XCloseable>(doc, calc::UNO_QUERY_THROW)->close(true);
        },
        calc::Wait::Document);
    return seconds(t0);
}

void check(const char* name, double value, double limit, const char* unit) {
    std::printf("%-44s %7.2f%s  (target <= %g%s)  %s\n", name, value, unit, limit, unit,
                value <= limit ? "met" : "MISSED");
}

int run(int64_t records) {
    QTemporaryDir work;
    if (!work.isValid()) throw std::runtime_error("no temporary folder");
    const std::string folder = work.path().toStdString();
    writeClientes(folder + "/clientes.dbf", records, false);
    const std::string xlsx = folder + "/export.xlsx";

    std::shared_ptr<calc::Session> first;
    const auto startedAt = Clock::now();
    std::unique_ptr<calc::StartedCalc> started = calc::StartedCalc::start(first);
    first.reset();
    calc::registerApplication(started->connection());
    std::shared_ptr<calc::Session> session = calc::Session::shared(started->connection());
    std::printf("Calc started in %.2f s (pid %d)\n", seconds(startedAt), started->pid());

    data::TTable clientes;
    openTable(clientes, folder, "clientes.dbf");
    std::vector<double> exports, cpus, loads, demos;
    double save = 0;
    uint64_t calls = 0;
    for (int i = 0; i < kRuns; ++i) {
        TExceldatos ed;
        layout(ed, clientes, "Clientes", "Todas las provincias", 1, 1);
        const uint64_t before = session->calls();
        const double cpu = cpuSeconds();
        exports.push_back(exportRun(ed, records, 1, 1, false));
        cpus.push_back(cpuSeconds() - cpu);
        calls = session->calls() - before;
        if (i == 0) {
            const auto t0 = Clock::now();
            ed.WorkBook().call("SaveAs", xlsx);
            save = seconds(t0);
        }
        ed.WorkBook().call("Close", false);
        std::printf("export %d: %.2f s\n", i + 1, exports.back());
    }
    for (int i = 0; i < kRuns; ++i) {
        loads.push_back(loadRun(*session, xlsx));
        std::printf("open .xlsx %d: %.2f s\n", i + 1, loads.back());
    }
    data::TTable sample;
    openTable(sample, EXCELDATOS_SOURCE_DIR "/samples", "Clientes.dbf");
    const int64_t sampleRecords = sample.RecordCount();
    for (int i = 0; i < kRuns; ++i) {
        TExceldatos ed;
        layout(ed, sample, "Ejemplo", "Subtítulo", 3, 10);
        demos.push_back(exportRun(ed, sampleRecords, 3, 10, true));
        ed.WorkBook().call("Close", false);
        std::printf("demo %d: %.3f s\n", i + 1, demos.back());
    }

    const double a = median(exports), b = median(loads), demo = median(demos);
    std::printf("\n%lld records x 4 fields, medians of %d runs in one Calc:\n",
                static_cast<long long>(records), kRuns);
    std::printf("  export, until the last cell reads back  %8.2f s\n", a);
    std::printf("  of which processor time in this process  %8.2f s\n", median(cpus));
    std::printf("  save of that export as .xlsx (apart)    %8.2f s (%.1f MB)\n", save,
                std::filesystem::file_size(xlsx) / 1048576.0);
    std::printf("  open of that .xlsx, hidden, and close   %8.2f s\n", b);
    std::printf("  remote calls of one export              %8llu (%.3f per record)\n",
                static_cast<unsigned long long>(calls), double(calls) / records);
    std::printf("  demo, %lld records from connect         %8.3f s\n\n",
                static_cast<long long>(sampleRecords), demo);
    check("export / open of its .xlsx", a / b, 2, "x");
    check("demo, connect to last row", demo, 1, " s");

    session.reset();
    started->end(0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int64_t records = argc > 1 ? std::atoll(argv[1]) : 100000;
    try {
        return run(records);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_calc: %s\n", e.what());
        return 1;
    }
}
