// Export of a generated table of clients into the in-process spreadsheet, with the console
// user interface: prints records per second and the peak memory of the process, in all and per
// record.
//   bench_export [records [typed] [continue] [arial10]]      (default 1000000)
// "typed": every value as the type it has; "continue": the sheets continue past the last row
// (more than 1,048,573 records fill more than one sheet); "arial10": the data cells in Arial 10,
// the workbook's own font, as the command line writes them by default (their font puts then
// leave every cell's style as it is), instead of the component's default font.
#include <sys/resource.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/dataset.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

namespace {

const char* const kProvincias[] = {"Madrid", "Barcelona", "Sevilla", "Valencia", "Bilbao"};

// Records made on the fly from their number, as a dBase table of clients would give them.
class Clientes : public data::TDataSet {
  public:
    explicit Clientes(int64_t count) : count_(count) {}
    int64_t RecordCount() const override { return Active() ? count_ : 0; }

  protected:
    std::vector<data::TFieldDef> readStructure() override {
        return {{"NIF", data::ftString, 9, 0},
                {"APELLIDOS", data::ftString, 30, 0},
                {"NOMBRE", data::ftString, 20, 0},
                {"PROVINCIA", data::ftString, 15, 0}};
    }
    void openCursor() override {}
    void closeCursor() override {}
    bool seek(int64_t recNo) override {
        if (recNo < 1 || recNo > count_) return false;
        current_ = recNo;
        return true;
    }
    automation::Variant fieldValue(int index) const override { return value(current_, index); }
    automation::Variant valueAt(int64_t recNo, int index) override { return value(recNo, index); }
    void writeRecord(const std::vector<automation::Variant>&, bool) override {}
    void deleteRecord() override {}

  private:
    static automation::Variant value(int64_t n, int index) {
        switch (index) {
            case 0:
                return automation::Variant(std::to_string(10000000 + n) + "A");
            case 1:
                return automation::Variant("Apellidos " + std::to_string(n % 1000));
            case 2:
                return automation::Variant("Nombre " + std::to_string(n % 100));
            default:
                return automation::Variant(kProvincias[n % 5]);
        }
    }
    int64_t count_;
    int64_t current_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int64_t records = argc > 1 ? std::atoll(argv[1]) : 1000000;
    spreadsheet::registerApplication();
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });

    Clientes table(records);
    table.Open();
    std::FILE* devnull = std::fopen("/dev/null", "w");
    {
        exceldatos::TExceldatos ed;
        ed.SetUi(std::make_unique<exceldatos::ConsoleExportUi>(devnull));
        ed.SetTable(&table);
        ed.LoadFields();
        ed.SetTitle("Clientes");
        ed.SetCondition("Todos");
        exceldatos::TExcelOpc options = exceldatos::TExcelOpc(exceldatos::eoTitle) |
                                        exceldatos::eoCondition | exceldatos::eoTitleBar;
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == "typed") options |= exceldatos::eoTypedValues;
            if (std::string(argv[i]) == "continue") options |= exceldatos::eoContinueSheets;
            if (std::string(argv[i]) == "arial10") {
                ed.Font()->SetName("Arial");
                ed.Font()->SetSize(10);
            }
        }
        ed.SetOptions(options);
        ed.SetConnected(true);

        const auto t0 = std::chrono::steady_clock::now();
        ed.Export("");
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ed.LastError().empty()) {
            std::fprintf(stderr, "export failed: %s\n", ed.LastError().c_str());
            return 1;
        }
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("records      %lld\n", static_cast<long long>(records));
        std::printf("seconds      %.3f\n", s);
        std::printf("records/s    %.0f\n", records / s);
        std::printf("cells/s      %.0f\n", records * 4 / s);
        std::printf("sheets       %zu\n", ed.WrittenSheets().size());
        std::printf("peak RSS MB  %.1f\n", usage.ru_maxrss / 1024.0);
        std::printf("peak B/rec   %.1f\n", usage.ru_maxrss * 1024.0 / records);
    }
    std::fclose(devnull);
    return 0;
}
