// The cost of the progress window and the message pass: the same export of a dBase table into
// the in-process spreadsheet, once through the GUI interface (under the offscreen platform when
// no other is set) and once through the console interface, in turns; prints the medians.
//   bench_gui_path TABLE.dbf [rounds]
#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/table.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "exceldatos/gui_export_ui.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

namespace {

double exportSeconds(data::TTable& table, bool gui, std::FILE* devnull) {
    exceldatos::TExceldatos ed;
    if (gui)
        ed.SetUi(std::make_unique<exceldatos::GuiExportUi>());
    else
        ed.SetUi(std::make_unique<exceldatos::ConsoleExportUi>(devnull));
    ed.SetTable(&table);
    ed.LoadFields();
    ed.SetTitle("Clientes");
    ed.SetCondition("Todas las provincias");
    ed.SetOptions(exceldatos::TExcelOpc(exceldatos::eoTitle) | exceldatos::eoCondition |
                  exceldatos::eoTitleBar);
    ed.SetConnected(true);
    const auto t0 = std::chrono::steady_clock::now();
    ed.Export("");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ed.LastError().empty()) {
        std::fprintf(stderr, "export failed: %s\n", ed.LastError().c_str());
        std::exit(1);
    }
    ed.SetConnected(false);
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TABLE.dbf [rounds]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    spreadsheet::registerApplication();
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    data::TTable table;
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    table.SetDatabaseName(file.absolutePath());
    table.SetTableName(file.fileName());
    table.SetReadOnly(true);
    table.Open();

    std::FILE* devnull = std::fopen("/dev/null", "w");
    std::vector<double> gui, console;
    for (int i = 0; i < rounds; ++i) {
        // Each path goes first in every other round, so that neither gets the warmer heap.
        const bool guiFirst = i % 2 == 1;
        for (bool g : {guiFirst, !guiFirst})
            (g ? gui : console).push_back(exportSeconds(table, g, devnull));
    }
    std::fclose(devnull);
    const double c = median(console), g = median(gui);
    std::printf("records         %lld\n", static_cast<long long>(table.RecordCount()));
    std::printf("console path s  %.3f\n", c);
    std::printf("GUI path s      %.3f\n", g);
    std::printf("GUI / console   %.2f\n", g / c);
    return 0;
}
