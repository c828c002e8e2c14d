// export_table TABLE.dbf WORKBOOK: the export component used on its own, the way a program that
// embeds it uses it. Opens a dBase table, binds a TExceldatos to it, exports every field with a
// title line and a header row into the in-process spreadsheet and saves the workbook (.xlsx,
// .xls or .csv, by the extension of WORKBOOK).
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <string>

#include "data/table.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/excel.h"
#include "i18n/translations.h"
#include "spreadsheet/application.h"

namespace {

// Opens the table read-only, as the export only reads it. Throws data::DatabaseError naming
// the file and the problem.
void openTable(data::TTable& table, const QFileInfo& file) {
    table.SetDatabaseName(file.absolutePath());
    table.SetTableName(file.fileName());
    table.SetReadOnly(true);
    table.Open();
}

// Every field of the table, the title in A1, the header row below it and the records after.
void configure(exceldatos::TExceldatos& ed, data::TTable& table, const std::string& title) {
    ed.SetTable(&table);
    ed.LoadFields();
    ed.SetTitle(title);
    ed.SetOptions(exceldatos::TExcelOpc(exceldatos::eoTitle) | exceldatos::eoTitleBar);
    ed.Start()->SetX(1);
    ed.Start()->SetY(1);
    ed.SetFormaAper(exceldatos::xoNewExcel);
}

// The component does not throw when it cannot start the spreadsheet or an export fails: it
// shows a fixed message through its interface and keeps it, with the error behind it.
bool failed(const exceldatos::TExceldatos& ed) {
    if (ed.LastMessage().empty()) return false;
    std::fprintf(stderr, "export_table: %s (%s)\n", ed.LastMessage().c_str(),
                 ed.LastError().c_str());
    return true;
}

int exportTable(const QFileInfo& tableFile, const std::string& workbook) {
    data::TTable table;
    openTable(table, tableFile);
    exceldatos::TExceldatos ed;
    ed.UseConsoleUi();  // messages and progress go to standard error
    const std::string name = tableFile.completeBaseName().toStdString();
    configure(ed, table, name);

    ed.SetConnected(true);  // starts a spreadsheet and adds a workbook
    if (failed(ed)) return 1;
    ed.Export(name);  // writes into the active sheet, renamed after the table
    if (failed(ed)) return 1;
    ed.WorkBook().call(exceldatos::excel::Workbook.SaveAs, workbook);
    ed.SetConnected(false);  // closes the spreadsheet the component started

    std::printf("%lld records exported to %s\n", static_cast<long long>(table.RecordCount()),
                workbook.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    i18n::installTranslations();  // the component's messages in the user's language
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_table TABLE.dbf WORKBOOK\n");
        return 2;
    }
    // Serves "Excel.Application" from this process; the component finds it by that name only.
    spreadsheet::registerApplication();
    try {
        return exportTable(QFileInfo(QString::fromLocal8Bit(argv[1])), argv[2]);
    } catch (const std::exception& e) {
        // A table that cannot be opened, or a save that failed.
        std::fprintf(stderr, "export_table: %s\n", e.what());
        return 1;
    }
}
