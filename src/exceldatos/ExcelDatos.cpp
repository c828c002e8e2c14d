#include "exceldatos/ExcelDatos.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <limits>
#include <optional>

#include "automation/dates.h"
#include "automation/error.h"
#include "automation/translation.h"
#include "cell_writer.h"
#include "data/dataset.h"
#include "exceldatos/console_export_ui.h"
#include "exceldatos/excel.h"
#include "exceldatos/funciones.h"
#include "exceldatos/param_values.h"
#include "exceldatos/text_value.h"
#include "forms/modal_result.h"

namespace exceldatos {

using automation::Variant;
using automation::VarType;

namespace {

const char* const kNoExcel = "No se puede abrir Excel";
const char* const kExcelNotOpen =
    "Error.\xC2\xBF"
    "Esta abierto Excel?";
const char* const kCommError = "Error en comunicacion";
const char* const kNoTable = "No ha asignado una tabla";
const char* const kNoRoom = "Los registros no caben en la hoja";

// Removes every leading and trailing character of code 32 or below.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// The component's own rule for the workbook and sheet names it looks for: equal after trimming
// and folding ASCII letters only, bytes compared. The spreadsheet finds names by its own rule
// (surface::sameName, Unicode case folding), which this one does not replace.
bool SameName(const std::string& a, const std::string& b) {
    return automation::asciiUpper(Trim(a)) == automation::asciiUpper(Trim(b));
}

// A value that must hold an object: a member that answers with no object is reported by name.
// A spreadsheet answers "none" with an object value that holds no object.
Variant RequireObject(Variant v, const char* what) {
    if (!v.isObject() || v == Variant(automation::ObjectRef()))
        throw automation::AutomationError(
            automation::ErrorCode::NoObject,
            automation::arg(EXCELDATOS_TR("exceldatos", "the spreadsheet application has no %1"),
                            {automation::translate("exceldatos", what)}));
    return v;
}

int ClampToInt(int64_t n) {
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// The cells from (top, left) to (bottom, right) of a worksheet as one range.
Variant Block(const Variant& sheet, int top, int left, int bottom, int right) {
    const Variant first = sheet.get(excel::Worksheet.Cells, top, left);
    const Variant last = sheet.get(excel::Worksheet.Cells, bottom, right);
    return sheet.get(excel::Worksheet.Range, first, last);
}

// Freezes the rows from the first down to row, and no columns, on the sheet's window.
void FreezeRowsDownTo(const Variant& app, const Variant& sheet, int row) {
    sheet.call(excel::Worksheet.Activate);
    const Variant window = RequireObject(app.get(excel::Application.ActiveWindow),
                                         EXCELDATOS_TR_NOOP("exceldatos", "active window"));
    window.put(excel::Window.ScrollRow, 1);
    window.put(excel::Window.ScrollColumn, 1);
    window.put(excel::Window.SplitRow, row);
    window.put(excel::Window.SplitColumn, 0);
    window.put(excel::Window.FreezePanes, true);
}

// AutoFilter turns a filter that is on already off; a sheet keeps one filter, so the one there
// (that of an earlier export into the same sheet) is removed first.
void FilterBlock(const Variant& sheet, const Variant& block) {
    if (sheet.get(excel::Worksheet.AutoFilterMode).toBool())
        sheet.put(excel::Worksheet.AutoFilterMode, false);
    block.call(excel::Range.AutoFilter);
}

// The last row a worksheet of the run may use: the worksheet's own, or maxRows when that is
// set and smaller.
int LastRow(const Variant& sheet, int maxRows) {
    const int rows = sheet.get(excel::Worksheet.Rows).get(excel::Range.Count).toInt();
    return maxRows > 0 && maxRows < rows ? maxRows : rows;
}

std::string RowsNeeded(int64_t records, int headRows, int top, int64_t last, int lastRow) {
    return automation::arg(
        EXCELDATOS_TR("exceldatos",
                      "%1 records and %2 head lines from row %3 need the rows down "
                      "to %4, but a worksheet ends at row %5; the option "
                      "eoContinueSheets goes on in new worksheets"),
        {std::to_string(records), std::to_string(headRows), std::to_string(top),
         std::to_string(last), std::to_string(lastRow)});
}

std::string PastLastRow(int64_t record, const std::string& sheet, int lastRow, bool continuing) {
    const std::string where = std::to_string(record);
    const std::string row = std::to_string(lastRow);
    if (continuing)
        return automation::arg(EXCELDATOS_TR("exceldatos",
                                             "Record %1: the worksheet '%2' ends at row %3, which "
                                             "leaves no row below the head lines"),
                               {where, sheet, row});
    return automation::arg(EXCELDATOS_TR("exceldatos",
                                         "Record %1: the worksheet '%2' ends at row %3; the option "
                                         "eoContinueSheets goes on in new worksheets"),
                           {where, sheet, row});
}

// name + " (k)", name cut so that the whole stays within a sheet name's 31 characters (UTF-16
// code units), never between the two halves of a pair.
std::string Numbered(const std::string& name, int k) {
    const QString suffix = QString(" (%1)").arg(k);
    QString base = QString::fromStdString(name);
    const qsizetype room = excel::kMaxSheetNameLength - suffix.size();
    if (base.size() > room) {
        base.truncate(room);
        if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
    }
    return (base + suffix).toStdString();
}

}  // namespace

TFontxl::TFontxl(QObject* owner) : QObject(owner) {}

TExceldatos::TExceldatos(QObject* owner) : TFieldsType(owner) {
    start_ = new TExcelXY(this, 1, 1);
    currentCell_ = new TExcelXY(this, 1, 1);
    font_ = new forms::TFont(this);
    fontTitle_ = new TFontxl(this);
    ui_ = MakeDefaultExportUi();
    fontCondition_ = new TFontxl(this);
    publishEvent("OnBeforeConnect", OnBeforeConnect);
    publishEvent("OnExportTitleBarField", OnExportTitleBarField);
    publishEvent("OnExportDataField", OnExportDataField);
    publishEvent("OnNewRecordBeforeExport", OnNewRecordBeforeExport);
}

TExceldatos::~TExceldatos() {
    // An application the component started is closed while FormaAper still asks for one of its
    // own; the spreadsheet asks the user about unsaved workbooks. An application that no longer
    // answers cannot be closed: the error is dropped so that destruction completes.
    if (connected_ && ClosingEndsExcel()) {
        try {
            excelApp_.put(excel::Application.DisplayAlerts, true);
            excelApp_.call(excel::Application.Quit);
        } catch (const std::exception&) {
        }
    }
    ui_.reset();
    workBook_ = Variant::null();
    workSheet_ = Variant::null();
    excelApp_ = Variant::null();
}

// The spreadsheet answers Quit with false when the user cancelled one of its questions; an
// application that answers nothing, or has already ended, counts as closed.
bool TExceldatos::CloseExcel() {
    if (running_) return false;
    if (!connected_ || !ClosingEndsExcel()) return true;
    try {
        excelApp_.put(excel::Application.DisplayAlerts, true);
        const Variant ended = excelApp_.call(excel::Application.Quit);
        if (ended.type() == automation::VarType::Boolean && !ended.asBool()) return false;
    } catch (const automation::AutomationError& e) {
        if (e.code() != automation::ErrorCode::Disconnected) throw;
    }
    connected_ = false;
    ReleaseExcel();
    return true;
}

TfrmParam* TExceldatos::ParamForm() const {
    return ui_->ParamForm();
}

TPB1* TExceldatos::ProgressForm() const {
    return ui_->ProgressForm();
}

void TExceldatos::SetUi(std::unique_ptr<ExportUi> ui) {
    if (!ui || running_) return;
    ui_ = std::move(ui);
}

void TExceldatos::UseConsoleUi() {
    SetUi(std::make_unique<ConsoleExportUi>());
}

void TExceldatos::SetTable(data::TDataSet* table) {
    if (running_) return;
    TFieldsType::SetTable(table);
}

void TExceldatos::Fail(const std::string& message, const std::string& reason) {
    lastMessage_ = message;
    lastError_ = reason.empty() ? message : reason;
    ui_->ShowMessage(message, reason);
}

void TExceldatos::SetVisible(bool Value) {
    if (excelApp_.isNull()) return;
    visible_ = Value;
    excelApp_.put(excel::Application.Visible, Value);
}

// --- Connection ---------------------------------------------------------------------------

void TExceldatos::SetConnected(bool Value) {
    if (running_) return;
    bool Cancel = false;
    if (Value) {
        lastMessage_.clear();
        lastError_.clear();
        OnBeforeConnect(this, Cancel);
    }
    if (Cancel) return;
    connected_ = Value;
    if (Value) {
        OpenExcel();
    } else if (ClosingEndsExcel()) {
        CloseStartedExcel();
    }
    if (connected_ && !excelApp_.isNull())
        Refresh();
    else
        ReleaseExcel();
}

void TExceldatos::OpenExcel() {
    if (formaAper_ == xoNewExcel) {
        try {
            excelApp_ = excel::CreateApplication();
            startedExcel_ = excelApp_;
            AddWorkbook();
        } catch (const std::exception& e) {
            Fail(kNoExcel, e.what());
            connected_ = false;
        }
        return;
    }
    try {
        excelApp_ = excel::GetActiveApplication();
        // The running instance may be the one this component started.
        if (!HoldsStartedExcel()) startedExcel_ = Variant::null();
        if (formaAper_ == xoNewWorkBook) {
            AddWorkbook();
        } else if (formaAper_ == xoNewWorkSheet) {
            RequireObject(excelApp_.get(excel::Application.ActiveWorkbook),
                          EXCELDATOS_TR_NOOP("exceldatos", "active workbook"))
                .get(excel::Workbook.Worksheets)
                .call(excel::Worksheets.Add, Variant::null(), Variant::null());
        }
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        // Only an application this component started is closed; one it attached to, maybe
        // holding the user's unsaved work, is released.
        if (HoldsStartedExcel()) CloseStartedExcel();
        Fail(kExcelNotOpen, reason);
        connected_ = false;
    }
}

// Adds a workbook to the application, with SheetsInNewWorkbook sheets when that is set; the
// application's own setting is put back, so that a running spreadsheet keeps the user's.
void TExceldatos::AddWorkbook() {
    const Variant books = excelApp_.get(excel::Application.Workbooks);
    if (sheetsInNewWorkbook_ <= 0) {
        books.call(excel::Workbooks.Add);
        return;
    }
    const Variant before = excelApp_.get(excel::Application.SheetsInNewWorkbook);
    excelApp_.put(excel::Application.SheetsInNewWorkbook, sheetsInNewWorkbook_);
    struct Restore {
        const Variant& app;
        const Variant& before;
        ~Restore() {
            try {
                app.put(excel::Application.SheetsInNewWorkbook, before);
            } catch (...) {
                // An application that stopped answering keeps what it had.
            }
        }
    } restore{excelApp_, before};
    books.call(excel::Workbooks.Add);
}

// Closes the application the component started, asking nothing. When the application does not
// answer, the component lets go of it and the error reaches the caller.
void TExceldatos::CloseStartedExcel() {
    try {
        excelApp_.put(excel::Application.DisplayAlerts, false);
        excelApp_.call(excel::Application.Quit);
    } catch (...) {
        connected_ = false;
        ReleaseExcel();
        throw;
    }
}

void TExceldatos::ReleaseExcel() {
    workBook_ = Variant::null();
    workSheet_ = Variant::null();
    excelApp_ = Variant::null();
    startedExcel_ = Variant::null();
}

// True when ExcelApp is the very application instance this component started, whatever way
// it was connected to since and whatever FormaAper says now.
bool TExceldatos::HoldsStartedExcel() const {
    return excelApp_.isObject() && startedExcel_.isObject() && excelApp_ == startedExcel_;
}

// True when disconnecting or destruction ends ExcelApp: the component started it, and FormaAper
// still asks for an application of the component's own. Otherwise the application is only
// released, so that the user's work in it is not lost without a question.
bool TExceldatos::ClosingEndsExcel() const {
    return formaAper_ == xoNewExcel && HoldsStartedExcel();
}

void TExceldatos::ReadActiveBook() {
    workBook_ = Variant::null();
    workBook_ = RequireObject(excelApp_.get(excel::Application.ActiveWorkbook),
                              EXCELDATOS_TR_NOOP("exceldatos", "active workbook"));
    workSheet_ = Variant::null();
    workSheet_ = RequireObject(workBook_.get(excel::Workbook.ActiveSheet),
                               EXCELDATOS_TR_NOOP("exceldatos", "active sheet"));
    sheetName_ = workSheet_.get(excel::Worksheet.Name).toString();
    bookName_ = workBook_.get(excel::Workbook.Name).toString();
    books_.Clear();
    const int n = excelApp_.get(excel::Application.Workbooks).get(excel::Workbooks.Count).toInt();
    for (int i = 1; i <= n; ++i)
        books_.Add(
            excelApp_.get(excel::Application.Workbooks, i).get(excel::Workbook.Name).toString());
}

void TExceldatos::Refresh() {
    ReadActiveBook();
    ResolveStart(excelApp_);
}

// Reads the active cell (row, then column), takes each coordinate of Start that holds -1 from
// it, and sets the write position to Start.
void TExceldatos::ResolveStart(const Variant& app) {
    const int row = app.get(excel::Application.ActiveCell).get(excel::Range.Row).toInt();
    start_->SetY(IfInt(start_->Y() == -1, row, start_->Y()));
    const int column = app.get(excel::Application.ActiveCell).get(excel::Range.Column).toInt();
    start_->SetX(IfInt(start_->X() == -1, column, start_->X()));
    currentCell_->SetX(start_->X());
    currentCell_->SetY(start_->Y());
}

// --- Navigation ---------------------------------------------------------------------------

const forms::TStringList& TExceldatos::GetBooks() {
    books_.Clear();
    if (!connected_ || excelApp_.isNull()) {
        ReleaseExcel();
        return books_;
    }
    ReadActiveBook();
    return books_;
}

const forms::TStringList& TExceldatos::GetSheets() {
    sheets_.Clear();
    if (excelApp_.isNull() || workBook_.isNull()) return sheets_;
    const int n = workBook_.get(excel::Workbook.Worksheets).get(excel::Worksheets.Count).toInt();
    for (int i = 1; i <= n; ++i)
        sheets_.Add(Trim(
            workBook_.get(excel::Workbook.Worksheets, i).get(excel::Worksheet.Name).toString()));
    return sheets_;
}

void TExceldatos::SelectBook(const std::string& Name) {
    if (running_ || excelApp_.isNull()) return;
    const int n = excelApp_.get(excel::Application.Workbooks).get(excel::Workbooks.Count).toInt();
    for (int i = 1; i <= n; ++i) {
        if (!SameName(
                excelApp_.get(excel::Application.Workbooks, i).get(excel::Workbook.Name).toString(),
                Name))
            continue;
        Variant name(Name);
        excelApp_.get(excel::Application.Windows, automation::byRef(name))
            .call(excel::Window.Activate);
        bookName_ = Name;
        workBook_ = excelApp_.get(excel::Application.Workbooks, i);
        workSheet_ = RequireObject(workBook_.get(excel::Workbook.ActiveSheet),
                                   EXCELDATOS_TR_NOOP("exceldatos", "active sheet"));
        sheetName_ = workSheet_.get(excel::Worksheet.Name).toString();
        ResolveStart(excelApp_);
    }
}

void TExceldatos::SelectSheet(const std::string& Name) {
    if (running_ || excelApp_.isNull() || workBook_.isNull()) return;
    const int n = workBook_.get(excel::Workbook.Worksheets).get(excel::Worksheets.Count).toInt();
    for (int i = 1; i <= n; ++i) {
        if (!SameName(
                workBook_.get(excel::Workbook.Worksheets, i).get(excel::Worksheet.Name).toString(),
                Name))
            continue;
        Variant name(Name);
        workBook_.get(excel::Workbook.Sheets, automation::byRef(name))
            .call(excel::Worksheet.Activate);
        workSheet_ = RequireObject(workBook_.get(excel::Workbook.ActiveSheet),
                                   EXCELDATOS_TR_NOOP("exceldatos", "active sheet"));
        ResolveStart(excelApp_);
        sheetName_ = Name;
        return;
    }
}

// --- Export run ---------------------------------------------------------------------------

void TExceldatos::Export(const std::string& NewSheetName) {
    if (running_) return;
    lastMessage_.clear();
    lastError_.clear();
    warnings_.clear();
    writtenSheets_.clear();
    if (!connected_) SetConnected(true);
    data::TDataSet* table = Table();
    if (!table) {
        Fail(kNoTable, {});
        return;
    }
    table->DisableControls();
    running_ = true;
    struct EndOfRun {
        TExceldatos& self;
        data::TDataSet& table;
        ~EndOfRun() {
            self.running_ = false;
            self.runSheet_ = Variant::null();
            self.runBook_ = Variant::null();
            self.spans_.clear();
            table.EnableControls();
        }
    } end{*this, *table};
    if (!connected_) return;
    try {
        RunExport(*table, NewSheetName);
    } catch (const std::exception& e) {
        Fail(kCommError, e.what());
        ui_->HideProgressWindow();
    } catch (...) {
        Fail(kCommError, EXCELDATOS_TR("exceldatos", "unknown error"));
        ui_->HideProgressWindow();
    }
}

void TExceldatos::ShowProgress() {
    ui_->SetProgressMin(0);
    ui_->SetProgressPosition(0);
    ui_->ShowProgressWindow();
    ui_->RepaintProgressWindow();
}

// The run keeps its own references to the application, the workbook and the worksheet, so that
// what the host's handlers do meanwhile cannot pull them away from under it.
void TExceldatos::RunExport(data::TDataSet& table, const std::string& NewSheetName) {
    const Variant app = excelApp_;
    runBook_ = workBook_;
    runSheet_ = workSheet_;
    ResolveStart(app);
    runLeft_ = currentCell_->X();
    runTop_ = currentCell_->Y();
    runLastRow_ = LastRow(runSheet_, maxRows_);
    const int64_t count = table.RecordCount();
    if (!RecordsFit(count)) return;
    ShowProgress();

    const std::string current = runSheet_.get(excel::Worksheet.Name).toString();
    const std::string name = IfStr(!NewSheetName.empty(), NewSheetName, current);
    runSheet_.put(excel::Worksheet.Name, name);
    writtenSheets_.push_back(name);
    std::optional<CellWriter> cells(std::in_place, runSheet_);

    ChooseFields(table);
    typedColumns_.clear();
    typedStart_ = runLeft_;
    exactTexts_.assign(table.FieldCount(), 0);
    binaries_.assign(table.FieldCount(), false);
    headerCells_.clear();
    WriteHead(table, *cells, true);

    ExportRecords(table, cells, count);
    EndSheet();
    FinishSheets(app);
    if (options_ & eoTypedValues) WarnTyped(table);
    ui_->HideProgressWindow();
}

// One row per record the handler lets through, on as many worksheets as it takes.
void TExceldatos::ExportRecords(data::TDataSet& table, std::optional<CellWriter>& cells,
                                int64_t count) {
    ui_->SetProgressMax(ClampToInt(count));
    table.First();
    for (int64_t i = 1; i <= count; ++i) {
        ui_->SetProgressPosition(ClampToInt(i));
        bool Cancel = false;
        OnNewRecordBeforeExport(this, &table, Cancel);
        if (!Cancel) {
            if (currentCell_->Y() > runLastRow_) ContinueSheet(table, cells, i);
            ui_->ProcessMessages();
            ui_->RepaintProgressWindow();
            for (int f = 0; f < table.FieldCount(); ++f) ExportDataField(table.Fields(f), *cells);
            runRight_ = std::max(runRight_, currentCell_->X());
            currentCell_->SetY(currentCell_->Y() + 1);
            currentCell_->SetX(runLeft_);
        }
        table.Next();
    }
}

// The rows above the first record: the title line (kept also without a title), the condition
// line when one is written, the header row.
int TExceldatos::HeadRows() const {
    return 1 + (!condition_.empty() && (options_ & eoCondition) ? 1 : 0) +
           ((options_ & eoTitleBar) ? 1 : 0);
}

// Without continuing, records that cannot all fit below the head lines are refused before
// anything is written; a handler of OnNewRecordBeforeExport may skip records, so that the count
// is no more than a bound then, and the run fails only at the limit.
bool TExceldatos::RecordsFit(int64_t count) {
    if ((options_ & eoContinueSheets) || OnNewRecordBeforeExport.assigned()) return true;
    const int64_t last = int64_t(runTop_) - 1 + HeadRows() + count;
    if (last <= runLastRow_) return true;
    Fail(kNoRoom, RowsNeeded(count, HeadRows(), runTop_, last, runLastRow_));
    return false;
}

// Title, condition and header lines from Start down, leaving the write position on the first
// data row. The first worksheet asks OnExportTitleBarField for each header cell; a continued one
// repeats the header cells the first got.
void TExceldatos::WriteHead(data::TDataSet& table, const CellWriter& cells, bool first) {
    currentCell_->SetX(runLeft_);
    currentCell_->SetY(runTop_);
    if (options_ & eoTitle) WriteHeadLine(cells, Trim(title_), *fontTitle_);
    currentCell_->SetY(currentCell_->Y() + 1);
    if (!condition_.empty() && (options_ & eoCondition)) {
        WriteHeadLine(cells, Trim(condition_), *fontCondition_);
        currentCell_->SetY(currentCell_->Y() + 1);
    }
    runHeadTop_ = currentCell_->Y();
    runRight_ = runLeft_;
    if (options_ & eoTitleBar) {
        if (first) {
            for (int i = 0; i < table.FieldCount(); ++i)
                ExportTitleBarField(table.Fields(i), cells);
        } else {
            for (auto& [x, value] : headerCells_) {
                Variant repeated = value;
                cells.TitleBarCell(runHeadTop_, x, repeated);
                currentCell_->SetX(x + 1);
            }
        }
        runRight_ = std::max(runRight_, currentCell_->X());
        currentCell_->SetY(currentCell_->Y() + 1);
    }
    currentCell_->SetX(runLeft_);
    runFirstData_ = currentCell_->Y();
}

// Notes the worksheet being left (or ended) with its last data row and its width.
void TExceldatos::EndSheet() {
    spans_.push_back({runSheet_, currentCell_->Y() - 1, runRight_});
}

// The next record would pass the worksheet's last row: with eoContinueSheets, a worksheet added
// after the current one takes the head lines again and the records that follow.
void TExceldatos::ContinueSheet(data::TDataSet& table, std::optional<CellWriter>& cells,
                                int64_t record) {
    if (!(options_ & eoContinueSheets) || runFirstData_ > runLastRow_)
        throw std::runtime_error(
            PastLastRow(record, writtenSheets_.back(), runLastRow_, options_ & eoContinueSheets));
    EndSheet();
    const Variant sheets = runBook_.get(excel::Workbook.Worksheets);
    runSheet_ = RequireObject(sheets.call(excel::Worksheets.Add, Variant::null(), runSheet_),
                              EXCELDATOS_TR_NOOP("exceldatos", "added worksheet"));
    const std::string name = ContinuedName();
    runSheet_.put(excel::Worksheet.Name, name);
    writtenSheets_.push_back(name);
    workSheet_ = runSheet_;
    sheetName_ = name;
    cells.emplace(runSheet_);
    WriteHead(table, *cells, false);
}

// The first worksheet's name with " (2)", " (3)"... , cut to fit a sheet name, and unlike every
// name the workbook holds.
std::string TExceldatos::ContinuedName() const {
    const Variant sheets = runBook_.get(excel::Workbook.Worksheets);
    const int n = sheets.get(excel::Worksheets.Count).toInt();
    std::vector<std::string> taken;
    for (int i = 1; i <= n; ++i)
        taken.push_back(
            runBook_.get(excel::Workbook.Worksheets, i).get(excel::Worksheet.Name).toString());
    for (int k = static_cast<int>(writtenSheets_.size()) + 1;; ++k) {
        const std::string name = Numbered(writtenSheets_.front(), k);
        if (std::none_of(taken.begin(), taken.end(),
                         [&](const std::string& t) { return SameName(t, name); }))
            return name;
    }
}

// After the last record, on every worksheet written: the typed columns' number formats (as the
// whole run found them) and the layout options.
void TExceldatos::FinishSheets(const Variant& app) {
    for (const SheetSpan& span : spans_) {
        runSheet_ = span.sheet;
        if (options_ & eoTypedValues) FormatTypedColumns(runFirstData_, span.bottom);
        ShapeTable(app, runHeadTop_, runLeft_, span.bottom, span.right - 1);
    }
    spans_.clear();
}

// After the last record, the options that work on the header and data cells: from the header
// row (or the first data row) at top down to bottom, columns left to right. The columns are
// fitted last, so that a header cell leaves room for its filter button.
void TExceldatos::ShapeTable(const Variant& app, int top, int left, int bottom, int right) {
    const bool written = bottom >= top && right >= left;
    if (options_ & eoTitleBar) {
        if (options_ & eoFreezeHeader) FreezeRowsDownTo(app, runSheet_, top);
        if ((options_ & eoAutoFilter) && written)
            FilterBlock(runSheet_, Block(runSheet_, top, left, bottom, right));
    }
    if ((options_ & eoAutoFit) && written)
        Block(runSheet_, top, left, bottom, right)
            .get(excel::Range.Columns)
            .call(excel::Range.AutoFit);
}

// Looks up once which fields of the table Fields holds; a change of Fields, also by a handler
// during a run, makes IsChosen look them up again.
void TExceldatos::ChooseFields(const data::TDataSet& table) {
    chosen_.assign(table.FieldCount(), false);
    for (int i = 0; i < table.FieldCount(); ++i)
        chosen_[i] = Fields().Contains(table.Fields(i).FieldName());
    chosenRevision_ = Fields().Revision();
}

void TExceldatos::WriteHeadLine(const CellWriter& cells, const std::string& text,
                                const TFontxl& font) {
    cells.HeadLine(currentCell_->Y(), currentCell_->X(), text, font);
}

bool TExceldatos::IsChosen(const data::TField& field) {
    if (running_ && Table() && chosenRevision_ != Fields().Revision()) ChooseFields(*Table());
    const int i = field.Index();
    if (i >= 0 && static_cast<size_t>(i) < chosen_.size()) return chosen_[i];
    return Fields().Contains(field.FieldName());
}

void TExceldatos::ExportTitleBarField(data::TField& field, const CellWriter& cells) {
    if (!IsChosen(field)) return;
    bool cancel = false;
    Variant value(field.FieldName());
    OnExportTitleBarField(this, field.FieldName(), value, cancel);
    if (cancel) return;
    const int y = currentCell_->Y(), x = currentCell_->X();
    cells.TitleBarCell(y, x, value);
    headerCells_.emplace_back(x, value);
    currentCell_->SetX(x + 1);
}

void TExceldatos::ExportDataField(data::TField& field, const CellWriter& cells) {
    if (!IsChosen(field)) return;
    bool cancel = false;
    Variant value = field.Value();
    // A value that does not fit its field's type comes as text, and is written as text.
    const bool misfit = !field.Fits();
    OnExportDataField(this, field.FieldName(), value, cancel);
    if (cancel) return;
    const int y = currentCell_->Y(), x = currentCell_->X();
    cells.DataFont(y, x, *font_);

    try {
        if (misfit) {
            cells.Put(y, x, Variant(ValueText(value, QLocale::system())));
        } else if (options_ & eoTypedValues) {
            TypedCell typed = TypedValue(std::move(value), field.DataType(), QLocale::system());
            NoteTyped(field, x, typed.value, typed.exactText);
            cells.Put(y, x, std::move(typed.value));
        } else {
            cells.Put(y, x, CellValue(field, std::move(value)));
        }
    } catch (const automation::AutomationError& e) {
        throw automation::AutomationError(e.code(), InCell(field, e.what()));
    } catch (const std::exception& e) {
        throw std::runtime_error(InCell(field, e.what()));
    }
    currentCell_->SetX(x + 1);
}

// The value written for a field, converted by its type.
Variant TExceldatos::CellValue(const data::TField& field, Variant&& value) const {
    switch (field.DataType()) {
        case data::ftInteger:
        case data::ftFloat:
        case data::ftDate:
            // An empty number or date leaves the cell empty, formatted like its neighbours.
            if (value.isNull()) return Variant();
            if (field.DataType() == data::ftInteger) return Variant(value.toInt());
            if (field.DataType() == data::ftFloat) return Variant(value.toDouble());
            return Variant::date(value.toDate());
        default:
            if (value.isString()) return std::move(value);  // its own text
            return Variant(ValueText(value, QLocale::system(), field.DataType()));
    }
}

// Notes what a typed cell needs after the run: its column's date-time format, a warning for
// its field.
void TExceldatos::NoteTyped(const data::TField& field, int x, const Variant& value,
                            bool exactText) {
    const int i = field.Index();
    if (i >= 0 && static_cast<size_t>(i) < exactTexts_.size()) {
        if (exactText) ++exactTexts_[i];
        if (IsBinaryField(field.DataType()) && !value.isNull() && value.type() != VarType::Empty)
            binaries_[i] = true;
    }
    const data::TFieldType type = field.DataType();
    if ((type != data::ftDateTime && type != data::ftTime) || x < typedStart_ || value.isNull() ||
        value.type() == VarType::Empty)
        return;
    const size_t column = static_cast<size_t>(x - typedStart_);
    if (column >= typedColumns_.size()) typedColumns_.resize(column + 1);
    TypedColumn& c = typedColumns_[column];
    const double serial = value.type() == VarType::Date ? value.asDate() : value.toDouble();
    using automation::DateForm;
    auto form = static_cast<DateForm>(c.form);
    if (type == data::ftDateTime)
        form = DateForm::DateTime;
    else if (form != DateForm::DateTime && (form == DateForm::Elapsed || serial >= 1))
        form = DateForm::Elapsed;
    else if (form == DateForm::None)
        form = DateForm::Time;
    c.form = static_cast<uint8_t>(form);
    if (!c.milliseconds)
        c.milliseconds =
            automation::splitSerial(serial, automation::kMillisecondsPerDay).time % 1000 != 0;
}

// Each date-time and time column gets its number format once, on its data cells.
void TExceldatos::FormatTypedColumns(int top, int bottom) {
    if (bottom < top) return;
    for (size_t i = 0; i < typedColumns_.size(); ++i) {
        const TypedColumn& c = typedColumns_[i];
        const auto form = static_cast<automation::DateForm>(c.form);
        if (form == automation::DateForm::None) continue;
        const int x = typedStart_ + static_cast<int>(i);
        Block(runSheet_, top, x, bottom, x)
            .put(excel::Range.NumberFormat, automation::dateTimeFormat(form, c.milliseconds));
    }
}

void TExceldatos::WarnTyped(const data::TDataSet& table) {
    for (int i = 0; i < table.FieldCount() && static_cast<size_t>(i) < exactTexts_.size(); ++i) {
        const std::string& name = table.Fields(i).FieldName();
        if (exactTexts_[i] > 0)
            warnings_.push_back("field " + name + ": " + std::to_string(exactTexts_[i]) +
                                (exactTexts_[i] == 1 ? " value has" : " values have") +
                                " more than " + std::to_string(kMaxTypedDigits) +
                                " significant digits and stayed text, so that no digit is lost");
        if (binaries_[i])
            warnings_.push_back("field " + name +
                                ": binary values are written as their size, not their bytes");
    }
}

// A failure to write a data cell, with the record and the field it belongs to.
std::string TExceldatos::InCell(const data::TField& field, const std::string& reason) const {
    const data::TDataSet* table = Table();
    const int64_t record = table ? table->RecNo() : 0;
    return "Record " + std::to_string(record) + ", field " + field.FieldName() + ": " + reason;
}

// --- Parameters ---------------------------------------------------------------------------

namespace {

TParamValues::Font FontValues(const TFontxl& font) {
    return {font.Name(), font.Size(), font.Style(), font.Color()};
}

void SetFont(TFontxl& font, const TParamValues::Font& v) {
    font.SetName(v.name);
    font.SetSize(v.size);
    font.SetColor(v.color);
    font.SetStyle(v.style);
}

}  // namespace

int TExceldatos::ShowParams() {
    TParamValues shown;
    shown.formaAper = formaAper_;
    shown.title = options_.testFlag(eoTitle);
    shown.condition = options_.testFlag(eoCondition);
    shown.titleBar = options_.testFlag(eoTitleBar);
    shown.autoFit = options_.testFlag(eoAutoFit);
    shown.freezeHeader = options_.testFlag(eoFreezeHeader);
    shown.autoFilter = options_.testFlag(eoAutoFilter);
    shown.typedValues = options_.testFlag(eoTypedValues);
    shown.fontTitle = FontValues(*fontTitle_);
    shown.fontCondition = FontValues(*fontCondition_);
    shown.x = start_->X();
    shown.y = start_->Y();
    // Both coordinates are converted before anything is written back, so that a text that is
    // no number leaves the component as it was.
    TParamValues edited = shown;
    if (!ui_->EditParams(edited)) return forms::mrCancel;
    formaAper_ = static_cast<TExcelOpen>(edited.formaAper);
    SetFont(*fontTitle_, edited.fontTitle);
    SetFont(*fontCondition_, edited.fontCondition);
    start_->SetX(edited.x);
    start_->SetY(edited.y);
    options_.setFlag(eoTitle, edited.title);
    options_.setFlag(eoCondition, edited.condition);
    options_.setFlag(eoTitleBar, edited.titleBar);
    options_.setFlag(eoAutoFit, edited.autoFit);
    options_.setFlag(eoFreezeHeader, edited.freezeHeader);
    options_.setFlag(eoAutoFilter, edited.autoFilter);
    options_.setFlag(eoTypedValues, edited.typedValues);
    return forms::mrOk;
}

}  // namespace exceldatos
