#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/variant.h"
#include "exceldatos/FieldsType.h"
#include "exceldatos/export_ui.h"
#include "forms/color.h"
#include "forms/event.h"
#include "forms/font.h"
#include "forms/font_style.h"
#include "forms/string_list.h"

namespace data {
class TDataSet;
class TField;
}  // namespace data

namespace exceldatos {

class CellWriter;
class TfrmParam;
class TPB1;

// The font of one spreadsheet cell: face name, colour (0x00BBGGRR), size in points and style.
class TFontxl : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::string Name READ Name WRITE SetName)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(forms::TFontStyles Style READ Style WRITE SetStyle)
  public:
    explicit TFontxl(QObject* owner = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    forms::TColor Color() const { return color_; }
    void SetColor(forms::TColor v) { color_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    forms::TFontStyles Style() const { return style_; }
    void SetStyle(forms::TFontStyles v) { style_ = v; }

  private:
    std::string name_ = "Arial";
    forms::TColor color_ = forms::clRed;
    int size_ = 18;
    forms::TFontStyles style_ = forms::fsBold;
};

// A cell position: X the column, Y the row, both counted from 1. -1 stands for the column or
// row of the spreadsheet's active cell until the component resolves it.
class TExcelXY : public QObject {
    Q_OBJECT
    Q_PROPERTY(int X READ X WRITE SetX)
    Q_PROPERTY(int Y READ Y WRITE SetY)
    Q_CLASSINFO("default:X", "1")
    Q_CLASSINFO("default:Y", "1")
  public:
    explicit TExcelXY(QObject* owner = nullptr, int x = 1, int y = 1)
        : QObject(owner), x_(x), y_(y) {}

    int X() const { return x_; }
    void SetX(int v) { x_ = v; }
    int Y() const { return y_; }
    void SetY(int v) { y_ = v; }

  private:
    int x_;
    int y_;
};

// Exports the records of a dataset into a worksheet of the spreadsheet application
// "Excel.Application", reached through late-bound automation calls.
//
// Failures of the opening of the application and of an export run are shown as fixed messages
// through the component's user interface and do not reach the caller; LastMessage() and
// LastError() then tell what was shown and the error behind it (for a data cell that could not
// be converted or written, prefixed with "Record N, field NAME: "). Everything else (the refresh
// after connecting, navigation, SetVisible, ShowParams) lets its error reach the caller.
//
// Calls made from the host's windows while an export processes pending messages are refused:
// Export, SetConnected, SelectBook, SelectSheet and a change of Table return at once (Running()
// tells a host that a run is under way).
class TExceldatos : public TFieldsType {
    Q_OBJECT
    Q_PROPERTY(std::string Title READ Title WRITE SetTitle)
    Q_PROPERTY(forms::TFont* Font READ Font)
    Q_PROPERTY(exceldatos::TFontxl* FontTitle READ FontTitle)
    Q_PROPERTY(exceldatos::TFontxl* FontCondition READ FontCondition)
    Q_PROPERTY(std::string Condition READ Condition WRITE SetCondition)
    Q_PROPERTY(exceldatos::TExcelXY* Start READ Start)
    Q_PROPERTY(TExcelOpc Options READ Options WRITE SetOptions)
    Q_PROPERTY(TExcelOpen FormaAper READ FormaAper WRITE SetFormaAper)
    Q_CLASSINFO("default:Options", "[\"eoTitle\", \"eoTitleBar\"]")
  public:
    // Opening modes: start a new application and add a workbook; attach to the running one and
    // add a workbook; attach and add a worksheet to its active workbook; attach and write into
    // its active sheet.
    enum TExcelOpen { xoNewExcel, xoNewWorkBook, xoNewWorkSheet, xoActiveSheet };
    Q_ENUM(TExcelOpen)
    // Export options, one bit each: the title line, the condition line, the header row; after
    // the last record, the exported columns fitted to the header and data cells, the rows down
    // to the header frozen, an autofilter over the header and data rows (the last two only
    // with the header row); every value written as the type it has (TypedValue in
    // text_value.h) rather than only integers, floating-point numbers and dates, with its
    // column's number format for date-times and times; when the next row would pass the
    // worksheet's last row (MaxRows), a worksheet added after the current one that goes on with
    // the head lines again ("NAME (2)", "NAME (3)"...). The type is one byte and every bit is
    // taken: a ninth option needs a wider type (the persisted names stay).
    enum TExcelOpcs : uint8_t {
        eoTitle = 1,
        eoCondition = 2,
        eoTitleBar = 4,
        eoAutoFit = 8,
        eoFreezeHeader = 16,
        eoAutoFilter = 32,
        eoTypedValues = 64,
        eoContinueSheets = 128
    };
    Q_DECLARE_FLAGS(TExcelOpc, TExcelOpcs)
    Q_FLAG(TExcelOpc)

    // Sender, Cancel.
    using TOnBeforeConnectEvent = forms::TEvent<QObject*, bool&>;
    // Sender, FieldName, Fielddata, cancel.
    using TOnExportFieldEvent =
        forms::TEvent<QObject*, const std::string&, automation::Variant&, bool&>;
    // Sender, dataset, Cancel.
    using TOnNewRecordBeforeExport = forms::TEvent<QObject*, data::TDataSet*, bool&>;

    explicit TExceldatos(QObject* owner = nullptr);
    ~TExceldatos() override;

    // Published properties.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }
    forms::TFont* Font() const { return font_; }
    TFontxl* FontTitle() const { return fontTitle_; }
    TFontxl* FontCondition() const { return fontCondition_; }
    const std::string& Condition() const { return condition_; }
    void SetCondition(const std::string& v) { condition_ = v; }
    TExcelXY* Start() const { return start_; }
    TExcelOpc Options() const { return options_; }
    void SetOptions(TExcelOpc v) { options_ = v; }
    TExcelOpen FormaAper() const { return formaAper_; }
    void SetFormaAper(TExcelOpen v) { formaAper_ = v; }

    TOnBeforeConnectEvent OnBeforeConnect;
    TOnExportFieldEvent OnExportTitleBarField;
    TOnExportFieldEvent OnExportDataField;
    TOnNewRecordBeforeExport OnNewRecordBeforeExport;

    // Run-time state.
    bool Connected() const { return connected_; }
    bool Visible() const { return visible_; }
    // The application, the current workbook and worksheet; null values when not connected.
    const automation::Variant& ExcelApp() const { return excelApp_; }
    const automation::Variant& WorkBook() const { return workBook_; }
    const automation::Variant& WorkSheet() const { return workSheet_; }
    const std::string& BookName() const { return bookName_; }
    const std::string& SheetName() const { return sheetName_; }
    const forms::TStringList& Books() const { return books_; }
    const forms::TStringList& Sheets() const { return sheets_; }
    TExcelXY* CurrentCell() const { return currentCell_; }
    // The parameters dialog and the progress window; null under an interface without windows.
    TfrmParam* ParamForm() const;
    TPB1* ProgressForm() const;

    // Connects (true) or disconnects (false) by the mode in FormaAper.
    void SetConnected(bool Value);
    // Before the host ends: closes an application the component started, as destruction would
    // (while FormaAper is xoNewExcel), the spreadsheet asking the user about unsaved workbooks,
    // and disconnects. Returns false
    // when the user cancelled (or an export runs): the component stays connected. An error of
    // the spreadsheet other than having ended already reaches the caller.
    bool CloseExcel();
    // Makes the application visible or hidden; does nothing while none is held.
    void SetVisible(bool Value);
    // Writes the records of Table into WorkSheet, renaming it when NewSheetName is not empty.
    void Export(const std::string& NewSheetName);
    // The names of the open workbooks and of the current workbook's worksheets. The lists stay
    // the component's; the next call of the same operation replaces their contents.
    const forms::TStringList& GetBooks();
    const forms::TStringList& GetSheets();
    // Make the workbook or worksheet of that name (blanks and ASCII case aside) the current one.
    void SelectBook(const std::string& Name);
    void SelectSheet(const std::string& Name);
    // Edits the parameters in the dialog; 1 when the user confirmed, 2 otherwise.
    int ShowParams();

    // Changes the dataset; refused while an export runs.
    void SetTable(data::TDataSet* table);

    // The user interface; a host without a display installs the console one.
    ExportUi& Ui() const { return *ui_; }
    void SetUi(std::unique_ptr<ExportUi> ui);
    void UseConsoleUi();

    // True while Export runs (also inside the host's handlers it calls).
    bool Running() const { return running_; }
    // The fixed message shown by the last SetConnected(true) or Export that failed, and the
    // error behind it (the message itself when there was no error, e.g. no table). Both are
    // emptied when such a call starts.
    const std::string& LastMessage() const { return lastMessage_; }
    const std::string& LastError() const { return lastError_; }

    // Below the component surface: what a typed export wrote otherwise than as its type (large
    // numbers kept as exact text, binary values as their placeholder), one sentence per field,
    // emptied when a run starts.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // The sheets a workbook the component adds holds, set on the application just before it
    // adds one and set back after; 0, the default, leaves the application's setting alone.
    int SheetsInNewWorkbook() const { return sheetsInNewWorkbook_; }
    void SetSheetsInNewWorkbook(int count) { sheetsInNewWorkbook_ = count; }
    // The last row a worksheet of the run may use, for a workbook meant for a format that holds
    // fewer rows than the spreadsheet (65,536 for .xls); 0, the default, is the worksheet's own
    // last row.
    int MaxRows() const { return maxRows_; }
    void SetMaxRows(int rows) { maxRows_ = rows; }
    // The worksheets the last Export wrote, in order: the first, then those it continued on.
    const std::vector<std::string>& WrittenSheets() const { return writtenSheets_; }

  private:
    void OpenExcel();
    void CloseStartedExcel();
    void ReadActiveBook();
    void Refresh();
    void ResolveStart(const automation::Variant& app);
    void ReleaseExcel();
    bool HoldsStartedExcel() const;
    bool ClosingEndsExcel() const;
    void Fail(const std::string& message, const std::string& reason);

    void RunExport(data::TDataSet& table, const std::string& NewSheetName);
    void ExportRecords(data::TDataSet& table, std::optional<CellWriter>& cells, int64_t count);
    bool RecordsFit(int64_t count);
    int HeadRows() const;
    void WriteHead(data::TDataSet& table, const CellWriter& cells, bool first);
    void EndSheet();
    void ContinueSheet(data::TDataSet& table, std::optional<CellWriter>& cells, int64_t record);
    std::string ContinuedName() const;
    void FinishSheets(const automation::Variant& app);
    void ShowProgress();
    void ExportTitleBarField(data::TField& field, const CellWriter& cells);
    void ExportDataField(data::TField& field, const CellWriter& cells);
    void WriteHeadLine(const CellWriter& cells, const std::string& text, const TFontxl& font);
    void ChooseFields(const data::TDataSet& table);
    void ShapeTable(const automation::Variant& app, int top, int left, int bottom, int right);
    bool IsChosen(const data::TField& field);
    automation::Variant CellValue(const data::TField& field, automation::Variant&& value) const;
    std::string InCell(const data::TField& field, const std::string& reason) const;
    void AddWorkbook();
    void NoteTyped(const data::TField& field, int x, const automation::Variant& value,
                   bool exactText);
    void FormatTypedColumns(int top, int bottom);
    void WarnTyped(const data::TDataSet& table);

    std::string title_;
    forms::TFont* font_;
    TFontxl* fontTitle_;
    TFontxl* fontCondition_;
    std::string condition_;
    TExcelXY* start_;
    TExcelXY* currentCell_;
    TExcelOpc options_ = TExcelOpc(eoTitle) | eoTitleBar;
    TExcelOpen formaAper_ = xoNewExcel;

    bool connected_ = false;
    bool visible_ = false;
    // The application instance this component started (mode xoNewExcel), held while ExcelApp
    // is that same instance: only it is ever closed by the component.
    automation::Variant startedExcel_ = automation::Variant::null();
    automation::Variant excelApp_ = automation::Variant::null();
    automation::Variant workBook_ = automation::Variant::null();
    automation::Variant workSheet_ = automation::Variant::null();
    std::string bookName_;
    std::string sheetName_;
    forms::TStringList books_;
    forms::TStringList sheets_;

    std::unique_ptr<ExportUi> ui_;
    bool running_ = false;
    // During a run: the workbook and worksheet written to, and which of the dataset's fields
    // are exported.
    automation::Variant runBook_ = automation::Variant::null();
    automation::Variant runSheet_ = automation::Variant::null();
    // During a run: where each worksheet's head starts, its header (or first data) row, its
    // first data row, the last row a worksheet may use, the header cells the first worksheet
    // got (column, value), and the worksheets finished with their last row and the column
    // after their last one.
    int runLeft_ = 1;
    int runTop_ = 1;
    int runHeadTop_ = 1;
    int runFirstData_ = 1;
    int runLastRow_ = 1;
    int runRight_ = 1;
    std::vector<std::pair<int, automation::Variant>> headerCells_;
    struct SheetSpan {
        automation::Variant sheet;
        int bottom;
        int right;
    };
    std::vector<SheetSpan> spans_;
    std::vector<bool> chosen_;
    uint64_t chosenRevision_ = 0;
    std::string lastMessage_;
    std::string lastError_;
    std::vector<std::string> warnings_;
    int sheetsInNewWorkbook_ = 0;
    int maxRows_ = 0;
    std::vector<std::string> writtenSheets_;
    // During a typed run: the date-time form of each column written (by column, from the start
    // column), and per field how many values stayed exact text and whether one was binary.
    struct TypedColumn {
        uint8_t form = 0;  // an automation::DateForm
        bool milliseconds = false;
    };
    std::vector<TypedColumn> typedColumns_;
    std::vector<int64_t> exactTexts_;
    std::vector<bool> binaries_;
    int typedStart_ = 1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TExceldatos::TExcelOpc)

// The enumerations and event types under their plain names.
using TExcelOpen = TExceldatos::TExcelOpen;
using TExcelOpcs = TExceldatos::TExcelOpcs;
using TExcelOpc = TExceldatos::TExcelOpc;
using TOnBeforeConnectEvent = TExceldatos::TOnBeforeConnectEvent;
using TOnExportFieldEvent = TExceldatos::TOnExportFieldEvent;
using TOnNewRecordBeforeExport = TExceldatos::TOnNewRecordBeforeExport;
inline constexpr TExcelOpen xoNewExcel = TExceldatos::xoNewExcel;
inline constexpr TExcelOpen xoNewWorkBook = TExceldatos::xoNewWorkBook;
inline constexpr TExcelOpen xoNewWorkSheet = TExceldatos::xoNewWorkSheet;
inline constexpr TExcelOpen xoActiveSheet = TExceldatos::xoActiveSheet;
inline constexpr TExcelOpcs eoTitle = TExceldatos::eoTitle;
inline constexpr TExcelOpcs eoCondition = TExceldatos::eoCondition;
inline constexpr TExcelOpcs eoTitleBar = TExceldatos::eoTitleBar;
inline constexpr TExcelOpcs eoAutoFit = TExceldatos::eoAutoFit;
inline constexpr TExcelOpcs eoFreezeHeader = TExceldatos::eoFreezeHeader;
inline constexpr TExcelOpcs eoAutoFilter = TExceldatos::eoAutoFilter;
inline constexpr TExcelOpcs eoTypedValues = TExceldatos::eoTypedValues;
inline constexpr TExcelOpcs eoContinueSheets = TExceldatos::eoContinueSheets;

}  // namespace exceldatos
