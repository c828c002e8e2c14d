// The export layout (title, condition, styled header, 7 typed columns), 1,000,000 rows, saved
// through saveWorkbookFile as .ods and as .xlsx, and the .xlsx converted to .ods by LibreOffice
// headless, each in its own process. Prints each one's time and peak resident memory, and the
// ratios: our .ods over our .xlsx (target <= 1.2) and over LibreOffice's conversion (target
// <= 0.5).
//   bench_ods [FOLDER [ROWS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_run.h"
#include "export_table.h"
#include "export_workbook.h"
#include "writers/save.h"

namespace {

using bench::ChildRun;
using bench::runChild;

int saveOnce(size_t rows, const std::string& path, const std::string& timeFile) {
    const ExportTable table = makeExportTable(rows);
    const bench::ExportWorkbook book(table);
    const auto start = std::chrono::steady_clock::now();
    writers::saveWorkbookFile(book, path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    FILE* f = std::fopen(timeFile.c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "%.4f\n", took.count());
    std::fclose(f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "save")
        return saveOnce(std::strtoul(argv[2], nullptr, 10), argv[3], argv[4]);
    const std::string self = argv[0];
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string rows = argc > 2 ? argv[2] : "1000000";
    const std::string time = folder + "/bench_ods.time";
    std::printf("saveWorkbookFile, %s rows to .xlsx\n", rows.c_str());
    const ChildRun xlsx = runChild({self, "save", rows, folder + "/bench_ods.xlsx", time}, time);
    std::printf("  save %.2f s, peak %ld MB\n", xlsx.seconds, xlsx.peakKb / 1024);
    std::printf("saveWorkbookFile, %s rows to .ods\n", rows.c_str());
    const ChildRun ods = runChild({self, "save", rows, folder + "/bench_ods.ods", time}, time);
    std::printf("  save %.2f s, peak %ld MB\n", ods.seconds, ods.peakKb / 1024);
    // A profile of its own, made by a first conversion that is not measured.
    const std::string profile = "-env:UserInstallation=file://" + folder + "/bench_ods_profile";
    const std::string out = folder + "/bench_ods_lo";
    runChild({"soffice", profile, "--headless", "--convert-to", "csv", "--outdir", out,
              folder + "/bench_ods.ods"});
    std::printf("LibreOffice headless, the .xlsx converted to .ods\n");
    const ChildRun office = runChild({"soffice", profile, "--headless", "--convert-to", "ods",
                                      "--outdir", out, folder + "/bench_ods.xlsx"});
    std::printf("  %.2f s (the whole run), peak %ld MB\n", office.seconds, office.peakKb / 1024);
    std::printf("ratio .ods / .xlsx, ours: %.3f (target <= 1.2); peak %.2f of the .xlsx save's\n",
                ods.seconds / xlsx.seconds, double(ods.peakKb) / double(xlsx.peakKb));
    std::printf("ratio .ods ours / LibreOffice's conversion: %.3f (target <= 0.5)\n",
                ods.seconds / office.seconds);
    return 0;
}
