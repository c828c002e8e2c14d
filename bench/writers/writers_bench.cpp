// Saving the export layout (title, condition, styled header, 7 typed columns) through
// saveWorkbookFile. Run without arguments it measures, each in its own process:
//   the plain libxlsxwriter reference, 1,000,000 rows to .xlsx;
//   our save, 1,000,000 rows to .xlsx;
//   our save, 65,000 rows to .xls;
// and prints wall time, peak resident memory and our .xlsx time over the reference's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_run.h"
#include "export_table.h"
#include "export_workbook.h"
#include "writers/save.h"

namespace {

using bench::ChildRun;
using bench::ExportWorkbook;
using bench::runChild;

int saveOnce(size_t rows, const std::string& path) {
    const ExportTable table = makeExportTable(rows);
    const ExportWorkbook book(table);
    const auto start = std::chrono::steady_clock::now();
    writers::saveWorkbookFile(book, path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("  save alone: %.2f s (%.0f rows/s)\n", took.count(), rows / took.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) return saveOnce(std::strtoul(argv[2], nullptr, 10), argv[3]);
    const std::string self = argv[0];
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    std::printf("reference (libxlsxwriter), 1,000,000 rows to .xlsx\n");
    const ChildRun reference =
        runChild({REFERENCE_PROGRAM, "1000000", folder + "/bench_reference.xlsx"});
    std::printf("  %.2f s, peak %ld MB\n", reference.seconds, reference.peakKb / 1024);
    std::printf("saveWorkbookFile, 1,000,000 rows to .xlsx\n");
    const ChildRun xlsx = runChild({self, "xlsx", "1000000", folder + "/bench_ours.xlsx"});
    std::printf("  %.2f s, peak %ld MB\n", xlsx.seconds, xlsx.peakKb / 1024);
    std::printf("saveWorkbookFile, 65,000 rows to .xls\n");
    const ChildRun xls = runChild({self, "xls", "65000", folder + "/bench_ours.xls"});
    std::printf("  %.2f s, peak %ld MB\n", xls.seconds, xls.peakKb / 1024);
    std::printf("ratio .xlsx ours / reference: %.3f (target <= 0.6)\n",
                xlsx.seconds / reference.seconds);
    return 0;
}
