// Exports a small dBase table into the in-process spreadsheet with the export component and saves
// the workbook as .xls and .xlsx: the whole path from table file to workbook files, as one
// program for a memory checker to run. Exits 0 when both files were written.
#include <QTemporaryDir>
#include <cstdio>

#include "automation/error.h"
#include "data/table.h"
#include "dbf_builder.h"
#include "exceldatos/ExcelDatos.h"
#include "spreadsheet/application.h"

int main() {
    QTemporaryDir folder;
    DbfBuilder(0x03, 0x57)
        .field("NOMBRE", 'C', 14)
        .field("SALDO", 'N', 10, 2)
        .field("ALTA", 'D', 8)
        .field("ACTIVO", 'L', 1)
        .record({"Pe\xF1"
                 "a",
                 "-12.50", "20240229", "T"})
        .record({"Zo\xEB", "1000", "19991231", "F"})
        .record({"borrado", "1", "20000101", "T"}, true)
        .record({"", "", "", "?"})
        .write(folder.filePath("clientes.dbf").toStdString());

    spreadsheet::registerApplication();
    data::TTable table;
    table.SetDatabaseName(folder.path());
    table.SetTableName("clientes.dbf");
    exceldatos::TExceldatos export_;
    export_.UseConsoleUi();
    export_.SetTable(&table);
    try {
        table.Open();
        export_.LoadFields();
        export_.SetTitle("Clientes");
        export_.SetConnected(true);
        export_.Export("Datos");
        if (!export_.LastError().empty()) {
            std::fprintf(stderr, "export failed: %s\n", export_.LastError().c_str());
            return 1;
        }
        for (const char* name : {"clientes.xls", "clientes.xlsx"})
            export_.WorkBook().call("SaveAs", folder.filePath(name).toStdString());
        export_.WorkBook().put("Saved", true);
        export_.SetConnected(false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const char* name : {"clientes.xls", "clientes.xlsx"}) {
        if (QFileInfo(folder.filePath(name)).size() == 0) {
            std::fprintf(stderr, "%s was not written\n", name);
            return 1;
        }
    }
    return 0;
}
