#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc_support.h"
#include "data/table.h"
#include "demo_layout.h"
#include "exceldatos/ExcelDatos.h"
#include "recording_ui.h"

namespace calc_test {

using namespace exceldatos;

// What a cell shows through the automation surface, as text, so that two providers compare.
// The font's name and size are compared where the export sets them (the default font differs:
// Liberation Sans in Calc).
inline std::vector<std::string> cellLook(const Variant& sheet, int row, int col, bool withName,
                                         bool withSize) {
    const Variant cell = sheet.get("Cells", row, col);
    const Variant value = cell.get("Value");
    const Variant font = cell.get("Font");
    std::vector<std::string> look = {
        automation::typeName(value.type()) + std::string(":") + value.toString(),
        font.get("Bold").toString(),
        font.get("Italic").toString(),
        font.get("Underline").toString(),
        font.get("Color").toString(),
        cell.get("Interior").get("ColorIndex").toString(),
        cell.get("Borders", 9).get("LineStyle").toString(),
        cell.get("Borders", 9).get("Weight").toString()};
    if (withName) look.push_back(font.get("Name").toString());
    if (withSize) look.push_back(font.get("Size").toString());
    return look;
}

// The sample table exported as the program's window does: title, condition and header from C10.
class DemoExport {
  public:
    explicit DemoExport(TExcelOpen mode) {
        table.SetDatabaseName(EXCELDATOS_SOURCE_DIR "/samples");
        table.SetTableName("Clientes.dbf");
        table.SetReadOnly(true);
        table.Open();
        auto recording = std::make_unique<testing_support::RecordingUi>(ui);
        recorder = recording.get();
        ed.SetUi(std::move(recording));
        ed.SetTable(&table);
        ed.LoadFields();
        test_support::setDemoLayout(ed);
        ed.SetFormaAper(mode);
    }

    // Every written cell's look, row by row: title, condition, header, 50 records.
    std::vector<std::vector<std::string>> cells() {
        std::vector<std::vector<std::string>> all;
        const Variant sheet = ed.WorkSheet();
        for (int row = 10; row <= 10 + 2 + 1 + 50 - 1; ++row)
            for (int col = 3; col <= 6; ++col) {
                if (row < 12 && col > 3) continue;
                all.push_back(cellLook(sheet, row, col, row > 12, row != 12));
            }
        return all;
    }

    data::TTable table;
    std::vector<std::string> ui;
    testing_support::RecordingUi* recorder = nullptr;
    TExceldatos ed;
};

}  // namespace calc_test
