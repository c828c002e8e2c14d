// Saving the export layout (title, condition, styled header, 7 typed columns) through
// saveWorkbookFile. Run without arguments it measures, each in its own process:
//   the plain libxlsxwriter reference, 1,000,000 rows to .xlsx;
//   our save, 1,000,000 rows to .xlsx;
//   our save, 65,000 rows to .xls;
// and prints wall time, peak resident memory and our .xlsx time over the reference's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_table.h"
#include "writers/save.h"

namespace {

using writers::CellKind;
using writers::CellStyle;
using writers::CellView;

// The worksheet an export leaves, served from the table in memory.
class ExportWorkbook : public writers::WorkbookSource {
  public:
    explicit ExportWorkbook(const ExportTable& table) : table_(table) {
        styles_[kTitle].font = {"Arial", 18, true, false, false, false, 255};
        styles_[kHeader].font.bold = true;
        styles_[kHeader].fillColorIndex = 15;
        styles_[kHeader].borders[int(writers::Edge::Bottom)] = {writers::LineStyle::Continuous,
                                                                writers::BorderWeight::Thick};
        styles_[kDate].dateFormat = true;
    }
    int sheetCount() const override { return 1; }
    std::string sheetName(int) const override { return "Hoja1"; }
    int activeSheet() const override { return 0; }
    uint32_t styleCount() const override { return 4; }
    const CellStyle& style(uint32_t index) const override { return styles_[index]; }
    uint32_t lastRow(int) const override { return static_cast<uint32_t>(table_.size() + 3); }
    uint32_t lastCol(int) const override { return ExportTable::kColumns; }

    void forEachCell(int, const std::function<void(const CellView&)>& visit) const override {
        visit(text(1, 1, "Clientes", kTitle));
        visit(text(2, 1, "Todas las provincias", kTitle));
        for (uint32_t c = 0; c < ExportTable::kColumns; ++c) {
            visit(text(3, c + 1, ExportTable::kHeaders[c], kHeader));
        }
        for (size_t i = 0; i < table_.size(); ++i) {
            const auto row = static_cast<uint32_t>(i + 4);
            visit(text(row, 1, table_.nif[i]));
            visit(text(row, 2, table_.surnames[i]));
            visit(text(row, 3, table_.name[i]));
            visit(text(row, 4, table_.province[i]));
            visit(number(row, 5, table_.visits[i], CellKind::Number, 0));
            visit(number(row, 6, table_.balance[i], CellKind::Number, 0));
            visit(number(row, 7, table_.since[i], CellKind::Date, kDate));
        }
    }

  private:
    enum : uint32_t { kDefault, kTitle, kHeader, kDate };
    static CellView text(uint32_t row, uint32_t col, std::string_view value, uint32_t style = 0) {
        CellView cell;
        cell.row = row;
        cell.col = col;
        cell.kind = CellKind::Text;
        cell.text = value;
        cell.style = style;
        return cell;
    }
    static CellView number(uint32_t row, uint32_t col, double value, CellKind kind,
                           uint32_t style) {
        CellView cell;
        cell.row = row;
        cell.col = col;
        cell.kind = kind;
        cell.number = value;
        cell.style = style;
        return cell;
    }
    const ExportTable& table_;
    CellStyle styles_[4];
};

int saveOnce(size_t rows, const std::string& path) {
    const ExportTable table = makeExportTable(rows);
    const ExportWorkbook book(table);
    const auto start = std::chrono::steady_clock::now();
    writers::saveWorkbookFile(book, path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("  save alone: %.2f s (%.0f rows/s)\n", took.count(), rows / took.count());
    return 0;
}

struct Run {
    double seconds;
    long peakKb;
};

Run runChild(const std::vector<std::string>& argv) {
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return {took.count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) return saveOnce(std::strtoul(argv[2], nullptr, 10), argv[3]);
    const std::string self = argv[0];
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    std::printf("reference (libxlsxwriter), 1,000,000 rows to .xlsx\n");
    const Run reference =
        runChild({REFERENCE_PROGRAM, "1000000", folder + "/bench_reference.xlsx"});
    std::printf("  %.2f s, peak %ld MB\n", reference.seconds, reference.peakKb / 1024);
    std::printf("saveWorkbookFile, 1,000,000 rows to .xlsx\n");
    const Run xlsx = runChild({self, "xlsx", "1000000", folder + "/bench_ours.xlsx"});
    std::printf("  %.2f s, peak %ld MB\n", xlsx.seconds, xlsx.peakKb / 1024);
    std::printf("saveWorkbookFile, 65,000 rows to .xls\n");
    const Run xls = runChild({self, "xls", "65000", folder + "/bench_ours.xls"});
    std::printf("  %.2f s, peak %ld MB\n", xls.seconds, xls.peakKb / 1024);
    std::printf("ratio .xlsx ours / reference: %.3f (target <= 0.6)\n",
                xlsx.seconds / reference.seconds);
    return 0;
}
