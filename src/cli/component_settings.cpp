/*
 * Translates the command line's export options into settings of the export component, and works
 * out how many rows a sheet may hold and how many an export takes. The limit depends on the
 * output's file extension, and continuing on new sheets is decided in one place, for both the
 * option flag and the row limit.
 */
#include "component_settings.h"

#include <QFileInfo>

#include "exceldatos/ExcelDatos.h"
#include "writers/save.h"

namespace cli {

namespace {

std::string extension(const ExportOptions& o) {
    // Only the part after the last dot counts, in lower case: "Report.XLSX" gives "xlsx", a name
    // without a dot an empty string.
    return QFileInfo(QString::fromStdString(o.output)).suffix().toLower().toStdString();
}

exceldatos::TExcelOpc componentOptions(const ExportOptions& o) {
    exceldatos::TExcelOpc options;
    // Presence counts, not content: an empty title that was given still sets its flag.
    if (o.title) options |= exceldatos::eoTitle;
    if (o.condition) options |= exceldatos::eoCondition;
    if (o.header) options |= exceldatos::eoTitleBar;
    if (!o.plain)
        options |= exceldatos::TExcelOpc(exceldatos::eoAutoFit) | exceldatos::eoFreezeHeader |
                   exceldatos::eoAutoFilter;
    if (!o.textValues) options |= exceldatos::eoTypedValues;
    if (continuesSheets(o)) options |= exceldatos::eoContinueSheets;
    return options;
}

exceldatos::TExceldatos::TExcelOpen openMode(OpenMode mode) {
    using exceldatos::TExceldatos;
    // Indexed by the numeric value of OpenMode, so the order here has to follow that enumeration.
    constexpr TExceldatos::TExcelOpen kModes[] = {
        TExceldatos::xoNewExcel, TExceldatos::xoNewWorkBook, TExceldatos::xoNewWorkSheet,
        TExceldatos::xoActiveSheet};
    return kModes[static_cast<int>(mode)];
}

}  // namespace

void configureComponent(exceldatos::TExceldatos& ed, const ExportOptions& o) {
    ed.SetOptions(componentOptions(o));
    ed.SetTitle(o.title.value_or(""));
    ed.SetCondition(o.condition.value_or(""));
    ed.Start()->SetX(o.startX);
    // The component leaves the title's row empty when there is no title.
    ed.Start()->SetY(o.title ? o.startY : o.startY - 1);
    o.font.applyTo(*ed.Font());
    if (o.titleFont) o.titleFont->applyTo(*ed.FontTitle());
    if (o.conditionFont) o.conditionFont->applyTo(*ed.FontCondition());
    ed.SetFormaAper(openMode(o.openMode));
    // A workbook made for the export holds the one sheet it writes.
    ed.SetSheetsInNewWorkbook(1);
    // A sheet of the spreadsheet may hold more rows than one of the file it is saved to.
    if (continuesSheets(o) && sheetRows(o) < surface::kMaxRows) ed.SetMaxRows(sheetRows(o));
}

bool continuesSheets(const ExportOptions& o) {
    return o.continueSheets && !(o.calc() && extension(o) == "csv");
}

int sheetRows(const ExportOptions& o) {
    // A null size means that the format sets no limit of its own.
    const surface::SheetSize* size = writers::sheetSizeOf(extension(o));
    return size ? size->rows : surface::kMaxRows;
}

int64_t rowsTaken(const ExportOptions& o, int64_t records) {
    const bool condition = o.condition && !o.condition->empty();
    // An empty title still takes its row, an empty condition none. With start row 3, title,
    // condition, header and 100 records: 2 + 1 + 1 + 1 + 100 = 105 rows.
    return o.startY - 1 + (o.title ? 1 : 0) + (condition ? 1 : 0) + (o.header ? 1 : 0) + records;
}

}  // namespace cli
