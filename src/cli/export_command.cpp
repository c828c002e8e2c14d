#include "export_command.h"

#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "component_settings.h"
#include "data/code_page.h"
#include "data/query.h"
#include "data/table.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "exceldatos/excel.h"
#include "exceldatos/terminal_text.h"
#include "long_texts.h"
#include "output_check.h"
#include "providers/providers.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"
#include "usage_error.h"

namespace cli {

using exceldatos::terminalText;

namespace {

void printError(const std::string& text) {
    std::fprintf(stderr, "exceldatos-export: %s\n", terminalText(text).c_str());
}

// Serves "Excel.Application" from the spreadsheet the run asked for.
// One that cannot be served (not built, or its plugin cannot be loaded) is a usage error.
void serveSpreadsheet(const ExportOptions& o) {
    try {
        providers::serve(o.spreadsheet, o.calcConnection);
    } catch (const std::runtime_error& e) {
        throw UsageError(o.spreadsheetChoice + ": " + e.what());
    }
}

// The name the workbook is saved under. An external spreadsheet runs in a folder of its own: it
// is given the full path.
std::string saveName(const ExportOptions& o) {
    if (!providers::external(o.spreadsheet)) return o.output;
    return QFileInfo(QString::fromStdString(o.output)).absoluteFilePath().toStdString();
}

// A Calc started for the run quits without closing its workbooks, which leaves LibreOffice's
// lock file (".~lock.NAME#") beside OUTPUT: the saved workbook is closed first. OUTPUT is
// written by then, so a failure here is no failure of the run.
void closeInStartedCalc(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    if (!o.calc() || o.openMode != OpenMode::NewExcel) return;
    try {
        ed.WorkBook().call("Close", false);
    } catch (const std::exception&) {
        // Quit ends the Calc all the same.
    }
}

// LibreOffice Calc saves frozen rows only from a document it shows: from a hidden one (every
// document of the headless LibreOffice, and of a Calc started for the run) they are lost. The
// result line says so.
std::string frozenHeaderNote(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    if (o.spreadsheet != providers::kCalc || o.plain || !o.header) return "";
    try {
        if (ed.ExcelApp().get(exceldatos::excel::Application.Visible).toBool()) return "";
    } catch (const std::exception&) {
    }
    return " (without the frozen header: LibreOffice Calc keeps no frozen rows in a workbook it "
           "does not show)";
}

// Where the records went, for the result line: OUTPUT, or the sheet of the running Calc.
std::string destination(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    if (!o.output.empty()) return o.output;
    try {
        return "the sheet '" + ed.WorkSheet().get(exceldatos::excel::Worksheet.Name).toString() +
               "' of '" + ed.WorkBook().get(exceldatos::excel::Workbook.Name).toString() +
               "' in LibreOffice Calc";
    } catch (const std::exception&) {
        return "LibreOffice Calc";
    }
}

void checkEncoding(const ExportOptions& o) {
    if (o.encoding.empty()) return;
    try {
        data::CodePage check(o.encoding);
    } catch (const std::exception& e) {
        throw UsageError(std::string("--encoding: ") + e.what());
    }
}

// Names the table and makes sure OUTPUT does not replace it, before anything is read or written.
void locateTable(data::TTable& table, const ExportOptions& o) {
    checkEncoding(o);
    const QFileInfo file(QString::fromStdString(o.source));
    table.SetDatabaseName(file.absolutePath());
    table.SetTableName(file.fileName());
    if (!o.output.empty()) refuseOutputOverTable(o.output, table.FilePath());
}

// Opens the table read-only; DatabaseError names the file and the problem.
void openTable(data::TTable& table, const ExportOptions& o) {
    table.SetEncoding(QString::fromStdString(o.encoding));
    table.SetReadOnly(true);
    table.Open();
}

// Names the database, its table or query, and makes sure OUTPUT is none of its files.
void locateQuery(data::TQuery& query, const ExportOptions& o) {
    query.SetDatabaseName(QString::fromStdString(o.source));
    if (!o.sqlTable.empty())
        query.SetTableName(QString::fromStdString(o.sqlTable));
    else
        query.SetSQL(QString::fromStdString(o.sql));
    query.SetTimeout(o.timeout);
    if (!o.output.empty()) refuseOutputOverDatabase(o.output, query.SourceFiles());
}

void warnAboutPassword(const data::TQuery& query, const ExportOptions& o) {
    if (!query.PasswordInName() || o.quiet) return;
    std::fprintf(stderr,
                 "warning: the password in the URI is visible to other users in the process "
                 "list; give it in PGPASSWORD or ~/.pgpass instead\n");
}

template <typename Dataset>
ReadProblems problemsOf(const Dataset& dataset) {
    return {dataset.Warnings(), dataset.WarningCount()};
}

// Every field of the open dataset, or those --fields names. The names come from the open dataset
// rather than from reading the source's structure again, which a query would prepare anew.
void chooseFields(exceldatos::TExceldatos& ed, const data::TDataSet& dataset,
                  const SourceDescription& source, const ExportOptions& o) {
    std::vector<std::string> names = o.fields;
    for (const std::string& name : o.fields)
        if (!dataset.FindField(name))
            throw UsageError("--fields: " + source.fieldsOwner + " has no field named " + name);
    for (int i = 0; o.fields.empty() && i < dataset.FieldCount(); ++i)
        names.push_back(dataset.Fields(i).FieldName());
    ed.Fields().Assign(names);
}

// Closes the spreadsheet the component started without asking about the workbook.
void quitSpreadsheet(exceldatos::TExceldatos& ed) {
    try {
        ed.SetConnected(false);
    } catch (const std::exception&) {
        // An application that no longer answers has nothing left to close.
    }
}

void printWarnings(const ReadProblems& read, const std::vector<std::string>& exportWarnings) {
    for (const std::string& w : read.shown)
        std::fprintf(stderr, "warning: %s\n", terminalText(w).c_str());
    for (const std::string& w : exportWarnings)
        std::fprintf(stderr, "warning: %s\n", terminalText(w).c_str());
    const int64_t more = read.count - static_cast<int64_t>(read.shown.size());
    if (more > 0) std::fprintf(stderr, "warning: and %lld more problems\n", (long long)more);
}

// The in-process spreadsheet guards .csv text that looks like a formula unless asked not to.
void chooseCsvGuard(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    auto* app = dynamic_cast<spreadsheet::Application*>(ed.ExcelApp().toObject().get());
    if (app) app->setCsvFormulaGuard(!o.csvRaw);
}

// The one-line result on standard output; false when it could not be written (a full device).
bool printResult(const data::TDataSet& dataset, const SourceDescription& source,
                 const std::string& destination) {
    std::printf("%lld records exported from %s to %s\n",
                static_cast<long long>(dataset.RecordCount()), terminalText(source.name).c_str(),
                terminalText(destination).c_str());
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    printError(std::string("cannot write the result to standard output: ") + std::strerror(errno));
    return false;
}

// A failed save, led by its cause when a text was longer than a cell holds.
void printSaveError(const std::string& reason, const LongTexts& longTexts) {
    if (longTexts.first().empty()) return printError(reason);
    printError(longTexts.first() + ": " + reason +
               " --truncate-text cuts such texts to fit; a .csv file keeps them whole.");
}

// Connects, exports and saves. The component reports its failures only through the interface,
// which remembers them; other errors are printed here. False when nothing was saved.
bool exportAndSave(exceldatos::TExceldatos& ed, exceldatos::ConsoleExportUi& console,
                   const ExportOptions& o, const LongTexts& longTexts) {
    try {
        ed.SetConnected(true);
        if (!console.Failed()) chooseCsvGuard(ed, o);
        if (!console.Failed()) ed.Export(o.sheet);
        if (console.Failed()) return false;
        if (o.output.empty()) return true;
        console.Status("Saving " + terminalText(o.output) + " ...");
        try {
            ed.WorkBook().call(exceldatos::excel::Workbook.SaveAs, saveName(o));
        } catch (const std::exception& e) {
            console.EndLine();
            printSaveError(e.what(), longTexts);
            return false;
        }
        closeInStartedCalc(ed, o);
        return true;
    } catch (const std::exception& e) {
        console.EndLine();
        printError(e.what());
        return false;
    }
}

// Runs a step that reads the source; a failure is reported and false.
bool readSource(const std::function<void()>& open) {
    try {
        open();
        return true;
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& e) {
        printError(e.what());
        return false;
    }
}

}  // namespace

int ExportCommand::run() {
    const ExportOptions& o = options_;
    serveSpreadsheet(o);
    if (o.kind == SourceKind::Sql) {
        data::TQuery query;
        locateQuery(query, o);
        warnAboutPassword(query, o);
        if (!readSource([&] { query.Open(); })) return kUsage;
        return exportFrom(query,
                          {query.SourceName(), "the result of the query on " + query.SourceName(),
                           [&] { return problemsOf(query); }});
    }
    data::TTable table;
    locateTable(table, o);
    if (!readSource([&] { openTable(table, o); })) return kUsage;
    return exportFrom(table,
                      {o.source, "the table " + o.source, [&] { return problemsOf(table); }});
}

int ExportCommand::exportFrom(data::TDataSet& dataset, const SourceDescription& source) {
    const ExportOptions& o = options_;
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
    std::vector<std::string> saveWarnings;
    spreadsheet::setSaveWarningHandler(
        [&](const std::string& warning) { saveWarnings.push_back(warning); });

    exceldatos::TExceldatos ed;
    if (!readSource([&] {
            ed.SetTable(&dataset);
            chooseFields(ed, dataset, source, o);
        }))
        return kUsage;
    configureComponent(ed, o);
    LongTexts longTexts(dataset, o.truncateText);
    ed.OnExportDataField = [&](QObject*, const std::string& field, automation::Variant& value,
                               bool&) { longTexts.check(field, value); };
    auto ui =
        std::make_unique<exceldatos::ConsoleExportUi>(stderr, !o.quiet && isatty(STDERR_FILENO));
    exceldatos::ConsoleExportUi& console = *ui;
    ed.SetUi(std::move(ui));

    const bool saved = exportAndSave(ed, console, o, longTexts);
    const std::string where = saved && !o.quiet ? destination(ed, o) + frozenHeaderNote(ed, o) : "";
    quitSpreadsheet(ed);
    if (!saved) return kFailed;
    if (o.quiet) return kSuccess;
    for (const std::string& w : longTexts.warnings()) saveWarnings.push_back(w);
    saveWarnings.insert(saveWarnings.begin(), ed.Warnings().begin(), ed.Warnings().end());
    printWarnings(source.problems(), saveWarnings);
    return printResult(dataset, source, where) ? kSuccess : kFailed;
}

}  // namespace cli
