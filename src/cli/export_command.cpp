#include "export_command.h"

#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "automation/translation.h"
#include "component_settings.h"
#include "exceldatos/ExcelDatos.h"
#include "exceldatos/console_export_ui.h"
#include "exceldatos/excel.h"
#include "exceldatos/terminal_text.h"
#include "long_texts.h"
#include "output_check.h"
#include "providers/providers.h"
#include "sheet_names.h"
#include "source_list.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"
#include "usage_error.h"
#include "writers/text_encoding.h"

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
    return EXCELDATOS_TR("cli",
                         " (without the frozen header: LibreOffice Calc keeps no frozen rows "
                         "in a workbook it does not show)");
}

// Where the records went, for the result line: OUTPUT, or the sheet of the running Calc.
std::string destination(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    if (!o.output.empty()) return o.output;
    try {
        return automation::arg(EXCELDATOS_TR("cli", "the sheet '%1' of '%2' in LibreOffice Calc"),
                               {ed.WorkSheet().get(exceldatos::excel::Worksheet.Name).toString(),
                                ed.WorkBook().get(exceldatos::excel::Workbook.Name).toString()});
    } catch (const std::exception&) {
        return "LibreOffice Calc";
    }
}

// Closes the spreadsheet the component started without asking about the workbook.
void quitSpreadsheet(exceldatos::TExceldatos& ed) {
    try {
        ed.SetConnected(false);
    } catch (const std::exception&) {
        // An application that no longer answers has nothing left to close.
    }
}

void printWarning(const std::string& text) {
    const std::string line =
        automation::arg(EXCELDATOS_TR("cli", "warning: %1"), {terminalText(text)});
    std::fprintf(stderr, "%s\n", line.c_str());
}

void printWarnings(const ReadProblems& read, const std::vector<std::string>& exportWarnings) {
    for (const std::string& w : read.shown) printWarning(w);
    for (const std::string& w : exportWarnings) printWarning(w);
    const int64_t more = read.count - static_cast<int64_t>(read.shown.size());
    if (more > 0)
        printWarning(
            automation::arg(EXCELDATOS_TR("cli", "and %1 more problems"), {std::to_string(more)}));
}

spreadsheet::Application* inProcess(const exceldatos::TExceldatos& ed) {
    return dynamic_cast<spreadsheet::Application*>(ed.ExcelApp().toObject().get());
}

// The in-process spreadsheet guards .csv text that looks like a formula unless asked not to.
void chooseCsvGuard(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    if (auto* app = inProcess(ed)) app->setCsvFormulaGuard(!o.csvRaw);
}

// A .csv holds the one source's sheet and those it continued on, the head lines once.
void chooseCsvSheets(const exceldatos::TExceldatos& ed, const ExportOptions& o) {
    auto* app = inProcess(ed);
    const std::vector<std::string>& written = ed.WrittenSheets();
    if (!app || written.size() < 2) return;
    app->setCsvContinuation({written.begin() + 1, written.end()},
                            static_cast<uint32_t>(rowsTaken(o, 0)));
}

// The one-line result on standard output; false when it could not be written (a full device).
bool printResult(SourceList& sources, const std::string& destination, size_t sheets) {
    const std::string in =
        sheets > 1 ? automation::arg(EXCELDATOS_TR("cli", ", %1 sheets"), {std::to_string(sheets)})
                   : "";
    const std::string line =
        automation::arg(EXCELDATOS_TR("cli", "%1 records exported from %2 to %3%4"),
                        {std::to_string(sources.totalRecords()), terminalText(sources.name()),
                         terminalText(destination), in});
    std::printf("%s\n", line.c_str());
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    printError(
        automation::arg(EXCELDATOS_TR("cli", "cannot write the result to standard output: %1"),
                        {std::strerror(errno)}));
    return false;
}

void printNotes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes)
        std::fprintf(
            stderr, "%s\n",
            automation::arg(EXCELDATOS_TR("cli", "note: %1"), {terminalText(note)}).c_str());
}

// Refuses, before anything is written, a sheet that does not fit and will not go on in another.
void checkFit(SourceList& sources, const ExportOptions& o) {
    if (continuesSheets(o)) return;
    // LibreOffice Calc writes a .csv from one sheet: its sheets never continue.
    const bool calcCsv =
        o.calc() && QFileInfo(QString::fromStdString(o.output)).suffix().toLower() == "csv";
    for (const SheetSource& sheet : sources.sheets()) {
        const int64_t records = sheet.dataset->RecordCount();
        const int64_t rows = rowsTaken(o, records);
        if (rows <= sheetRows(o)) continue;
        const std::string limit = writers::groupedCount(sheetRows(o));
        const std::string where =
            calcCsv ? automation::arg(EXCELDATOS_TR("cli",
                                                    "the %1 rows of the one sheet LibreOffice "
                                                    "Calc writes a .csv file from"),
                                      {limit})
            : o.output.empty()
                ? automation::arg(EXCELDATOS_TR("cli", "the %1 rows of a sheet of the spreadsheet"),
                                  {limit})
                : automation::arg(EXCELDATOS_TR("cli", "the %1 rows of a sheet of OUTPUT '%2'"),
                                  {limit, o.output});
        throw UsageError(automation::arg(
            calcCsv ? EXCELDATOS_TR("cli", "%1 has %2 records, which take %3 rows, more than %4")
                    : EXCELDATOS_TR("cli",
                                    "%1 has %2 records, which take %3 rows, more than %4; "
                                    "without --no-continue-sheets they go on in new sheets"),
            {sheet.fieldsOwner, writers::groupedCount(records), writers::groupedCount(rows),
             where}));
    }
}

// What the sheets of a run leave to say, and the long texts each one met.
struct RunState {
    std::vector<std::unique_ptr<LongTexts>> longTexts;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
    size_t sheetsWritten = 0;
};

// A failed save, led by its cause when a text was longer than a cell holds.
void printSaveError(const std::string& reason, const RunState& run) {
    for (const auto& longTexts : run.longTexts) {
        if (longTexts->first().empty()) continue;
        return printError(automation::arg(
            EXCELDATOS_TR("cli",
                          "%1: %2 --truncate-text cuts such texts to fit; a .csv file keeps "
                          "them whole."),
            {longTexts->first(), reason}));
    }
    printError(reason);
}

// The names of the workbook's sheets but the one written next.
std::vector<std::string> otherSheets(const exceldatos::TExceldatos& ed) {
    using exceldatos::excel::Workbook;
    using exceldatos::excel::Worksheet;
    using exceldatos::excel::Worksheets;
    const std::string current = ed.WorkSheet().get(Worksheet.Name).toString();
    std::vector<std::string> names;
    const int n = ed.WorkBook().get(Workbook.Worksheets).get(Worksheets.Count).toInt();
    for (int i = 1; i <= n; ++i) {
        std::string name = ed.WorkBook().get(Workbook.Worksheets, i).get(Worksheet.Name).toString();
        if (name != current) names.push_back(std::move(name));
    }
    return names;
}

// The sheet's name, made unique again when the workbook already has a sheet of that name (one
// an earlier sheet continued on, or one of a running Calc's workbook).
std::string freeName(const exceldatos::TExceldatos& ed, std::vector<SheetSource>& sheets, size_t i,
                     RunState& run) {
    SheetSource& sheet = sheets[i];
    if (sheet.sheet.empty()) return "";
    SheetNames names;
    for (const std::string& name : otherSheets(ed)) names.reserve(name);
    if (!names.taken(sheet.sheet)) return sheet.sheet;
    for (size_t j = i + 1; j < sheets.size(); ++j) names.reserve(sheets[j].sheet);
    const std::string planned = sheet.sheet;
    sheet.sheet = names.take(planned);
    run.notes.push_back(
        sheet.table.empty()
            ? automation::arg(EXCELDATOS_TR("cli",
                                            "the workbook already has a sheet '%1': the "
                                            "sheet goes to the sheet '%2'"),
                              {planned, sheet.sheet})
            : automation::arg(EXCELDATOS_TR("cli",
                                            "the workbook already has a sheet '%1': the "
                                            "table %2 goes to the sheet '%3'"),
                              {planned, sheet.table, sheet.sheet}));
    return sheet.sheet;
}

// Adds a worksheet after the one written last and makes it the component's.
void addSheet(exceldatos::TExceldatos& ed) {
    using namespace exceldatos::excel;
    const automation::Variant added =
        ed.WorkBook()
            .get(Workbook.Worksheets)
            .call(Worksheets.Add, automation::Variant::null(), ed.WorkSheet());
    ed.SelectSheet(added.get(Worksheet.Name).toString());
}

// What one sheet's run left: the sheets it continued on, the component's warnings.
void noteRun(const exceldatos::TExceldatos& ed, RunState& run) {
    const std::vector<std::string>& written = ed.WrittenSheets();
    run.sheetsWritten += std::max<size_t>(1, written.size());
    run.warnings.insert(run.warnings.end(), ed.Warnings().begin(), ed.Warnings().end());
    if (written.size() < 2) return;
    std::string list;
    for (size_t i = 1; i < written.size(); ++i) list += (i == 1 ? "'" : ", '") + written[i] + "'";
    run.notes.push_back(automation::arg(EXCELDATOS_TR("cli", "the sheet '%1' continues on %2"),
                                        {written.front(), list}));
}

// Exports sheet i of the run into the component's worksheet, or one added after it.
bool exportSheet(exceldatos::TExceldatos& ed, exceldatos::ConsoleExportUi& console,
                 SourceList& sources, size_t i, int64_t done, RunState& run,
                 const ExportOptions& o) {
    std::vector<SheetSource>& sheets = sources.sheets();
    SheetSource& sheet = sheets[i];
    if (i > 0) addSheet(ed);
    ed.SetTable(sheet.dataset);
    ed.Fields().Assign(sheet.fields);
    run.longTexts.push_back(std::make_unique<LongTexts>(*sheet.dataset, o.truncateText));
    LongTexts& longTexts = *run.longTexts.back();
    ed.OnExportDataField = [&longTexts](QObject*, const std::string& field,
                                        automation::Variant& value,
                                        bool&) { longTexts.check(field, value); };
    const std::string name = freeName(ed, sheets, i, run);
    if (sheets.size() > 1) console.BeginPart(done, sources.totalRecords(), name);
    ed.Export(name);
    if (console.Failed()) return false;
    noteRun(ed, run);
    return true;
}

// Connects, exports every sheet and saves. The component reports its failures only through the
// interface, which remembers them; other errors are printed here. False when nothing was saved.
bool exportAndSave(exceldatos::TExceldatos& ed, exceldatos::ConsoleExportUi& console,
                   const ExportOptions& o, SourceList& sources, RunState& run) {
    try {
        ed.SetConnected(true);
        if (console.Failed()) return false;
        chooseCsvGuard(ed, o);
        int64_t done = 0;
        for (size_t i = 0; i < sources.sheets().size(); ++i) {
            if (!exportSheet(ed, console, sources, i, done, run, o)) return false;
            done += sources.sheets()[i].dataset->RecordCount();
        }
        console.EndLine();
        if (o.output.empty()) return true;
        chooseCsvSheets(ed, o);
        console.Status(
            automation::arg(EXCELDATOS_TR("cli", "Saving %1 ..."), {terminalText(o.output)}));
        try {
            ed.WorkBook().call(exceldatos::excel::Workbook.SaveAs, saveName(o));
        } catch (const std::exception& e) {
            console.EndLine();
            printSaveError(e.what(), run);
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

// Runs a step that reads the sources; a failure is reported and false.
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
    SourceList sources(o);
    if (!readSource([&] { sources.open(); })) return kUsage;
    checkFit(sources, o);
    if (!o.quiet) {
        for (const std::string& w : sources.warnings()) printWarning(w);
        printNotes(sources.notes());
    }
    return exportFrom(sources);
}

int ExportCommand::exportFrom(SourceList& sources) {
    const ExportOptions& o = options_;
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
    std::vector<std::string> saveWarnings;
    spreadsheet::setSaveWarningHandler(
        [&](const std::string& warning) { saveWarnings.push_back(warning); });

    exceldatos::TExceldatos ed;
    configureComponent(ed, o);
    auto ui =
        std::make_unique<exceldatos::ConsoleExportUi>(stderr, !o.quiet && isatty(STDERR_FILENO));
    exceldatos::ConsoleExportUi& console = *ui;
    ed.SetUi(std::move(ui));

    RunState run;
    const bool saved = exportAndSave(ed, console, o, sources, run);
    const std::string where = saved && !o.quiet ? destination(ed, o) + frozenHeaderNote(ed, o) : "";
    quitSpreadsheet(ed);
    if (!saved) return kFailed;
    if (o.quiet) return kSuccess;
    printNotes(run.notes);
    for (const auto& longTexts : run.longTexts)
        for (const std::string& w : longTexts->warnings()) saveWarnings.push_back(w);
    saveWarnings.insert(saveWarnings.begin(), run.warnings.begin(), run.warnings.end());
    printWarnings(sources.problems(), saveWarnings);
    return printResult(sources, where, run.sheetsWritten) ? kSuccess : kFailed;
}

}  // namespace cli
