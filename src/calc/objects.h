/*
 * Declares the object tree that automation clients walk: an Application with its workbooks,
 * worksheets and windows, each a TableObject whose member names lead to handler methods through a
 * static MemberTable. Handlers take their arguments as Args, and those that answer do so with a
 * Variant, which may hold another object of the tree. The objects keep UNO references and a
 * counted reference to the Application, whose Session carries the calls to Calc. Each has a
 * checkAvailable that ends in the Application, by way of checkDocument where the object belongs to
 * one document.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "automation/variant.h"
#include "session.h"

namespace calc {

class StartedCalc;
class Application;
using AppRef = automation::Ref<Application>;
using automation::Args;
using automation::Variant;

// Never returns, so callers write it as a bare statement and the code after it can take the
// checked condition for granted. A function with a result, such as colorCode, may also end in it.
[[noreturn]] void fail(const std::string& message);
// An object-valued result without an object: a Variant around a null ObjectRef, as distinct from
// the empty Variant() that calls without a result hand back.
inline Variant nothing() {
    return Variant(automation::ObjectRef());
}
// Empty and Null both count as an argument left out, so handlers need not tell the two apart.
inline bool isMissing(const Variant& v) {
    return v.isEmpty() || v.isNull();
}

// The limits of a worksheet, as the in-process spreadsheet keeps them.
inline constexpr int32_t kMaxRows = 1048576;
// WorksheetObject::columns and rows recognise whole columns and rows by these limits and repeat
// them as digits in their error texts, so a change here has to be carried over there.
inline constexpr int32_t kMaxCols = 16384;
// Takes 1-based positions. It has no result, and callers go on to use the cell at once, so a
// refusal has to come as an exception.
void checkCell(int32_t row, int32_t col);
// Names compare as the in-process spreadsheet compares them: without the characters of code 32
// or below around them, and without regard to case.
bool sameName(std::string_view a, std::string_view b);
// Throws an AutomationError naming what makes `name` no sheet name.
void checkSheetName(std::string_view name);
// Takes the column number counted from 1, as RangeObject::address passes it.
std::string columnName(int32_t col);
// Fills corners that are counted from 1 and inclusive, and returns false for text that is no
// address. WorksheetObject::columns relies on "B:B" giving the rows 1 and kMaxRows.
bool parseArea(std::string_view text, int32_t& r1, int32_t& c1, int32_t& r2, int32_t& c2);

// A sheet of a spreadsheet document.
struct SheetRef {
    // Kept beside the sheet because the view, the filters and the number formats are reached
    // through the document.
    Reference<css::frame::XModel> model;
    // Compared by pointer to tell whether two references mean one sheet, both in
    // WorksheetObject::areaArg and in PutQueue::sheetBuffer.
    Reference<css::sheet::XSpreadsheet> sheet;
};

// "Excel.Application" served by a Calc process: started by this provider (Quit ends it) or
// attached to (Quit only lets go of the connection).
class Application : public automation::TableObject<Application> {
  public:
    // The key for both ways to an Application: creating a new one and looking up the active one.
    static constexpr const char* kProgId = "Excel.Application";

    // A null `started` marks an attached Application; the provider passes a StartedCalc only for a
    // Calc it has just launched.
    Application(std::shared_ptr<Session> session, std::unique_ptr<StartedCalc> started);
    // Defined out of line because StartedCalc is incomplete here, and unique_ptr needs the full
    // type to delete it.
    ~Application() override;
    std::string className() const override { return "Application"; }
    void checkAvailable();
    // checkAvailable, and Disconnected for a document closed in Calc.
    void checkDocument(const Reference<css::frame::XModel>& model) {
        checkAvailable();
        session_->checkDocument(model);
    }

    Session& session() { return *session_; }
    bool started() const { return started_ != nullptr; }

    // The spreadsheet documents, in the order of their frames.
    std::vector<Reference<css::frame::XModel>> documents();
    // The document in front; null when there is none. AutomationError when the document in
    // front is not a spreadsheet.
    Reference<css::frame::XModel> activeDocument();
    Reference<css::frame::XModel> addDocument();
    void activate(const Reference<css::frame::XModel>& model);
    std::string documentName(const Reference<css::frame::XModel>& model);
    Variant workbook(const Reference<css::frame::XModel>& model);
    int findDocument(std::string_view name);
    bool quit();

  private:
    static const automation::MemberTable<Application>& table();
    Variant name(Args, std::string_view);
    Variant visible(Args, std::string_view);
    void setVisible(Args args, std::string_view member);
    Variant displayAlerts(Args, std::string_view);
    void setDisplayAlerts(Args args, std::string_view member);
    Variant quitMember(Args, std::string_view);
    Variant workbooks(Args args, std::string_view member);
    Variant activeWorkbook(Args, std::string_view);
    Variant activeSheet(Args args, std::string_view member);
    Variant activeCell(Args args, std::string_view member);
    Variant windows(Args args, std::string_view member);
    Variant activeWindow(Args, std::string_view);
    Variant sheets(Args args, std::string_view member);
    void end(const std::string& reason);

    std::shared_ptr<Session> session_;
    std::unique_ptr<StartedCalc> started_;
    std::string endReason_;
    bool running_ = true;
    bool visible_ = false;
    bool displayAlerts_ = true;
    bool registered_ = false;
};

// Stands for the collection without storing it: the reference to the Application is its only
// state.
class WorkbooksObject : public automation::TableObject<WorkbooksObject> {
  public:
    explicit WorkbooksObject(AppRef app) : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Workbooks"; }
    void checkAvailable() { app_->checkAvailable(); }
    // Static and given the Application, so an item can be fetched without first making a
    // collection object.
    static Variant item(Application& app, Args args, std::string_view member);

  private:
    static const automation::MemberTable<WorkbooksObject>& table();
    Variant itemMember(Args args, std::string_view member);
    Variant count(Args, std::string_view);
    Variant add(Args, std::string_view);
    // Keeps the Application alive for as long as a client holds this object. The Application has
    // no field pointing back, so the counts form no cycle.
    AppRef app_;
};

class WorkbookObject : public automation::TableObject<WorkbookObject> {
  public:
    WorkbookObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Workbook"; }
    void checkAvailable() { app_->checkDocument(model_); }
    const Reference<css::frame::XModel>& model() const { return model_; }

  private:
    static const automation::MemberTable<WorkbookObject>& table();
    Variant name(Args, std::string_view);
    Variant activeSheet(Args, std::string_view);
    Variant sheets(Args args, std::string_view member);
    Variant saveAs(Args args, std::string_view member);
    Variant saved(Args, std::string_view);
    Variant close(Args args, std::string_view member);
    Variant activate(Args, std::string_view);
    Variant fullName(Args, std::string_view);
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

class WorksheetsObject : public automation::TableObject<WorksheetsObject> {
  public:
    WorksheetsObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Worksheets"; }
    void checkAvailable() { app_->checkDocument(model_); }
    static Variant item(const AppRef& app, const Reference<css::frame::XModel>& model, Args args,
                        std::string_view member);
    static Variant activeItem(const AppRef& app, const Reference<css::frame::XModel>& model);

  private:
    static const automation::MemberTable<WorksheetsObject>& table();
    Variant itemMember(Args args, std::string_view member);
    Variant count(Args, std::string_view);
    Variant add(Args args, std::string_view member);
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

class RangeObject;

// One worksheet. Values written through it go into the session's queue of puts, while Activate,
// Index and the filter members call Calc directly; Name does so only when its cached copy is old.
class WorksheetObject : public automation::TableObject<WorksheetObject> {
  public:
    WorksheetObject(AppRef app, SheetRef sheet, std::string name)
        : TableObject(table()),
          app_(std::move(app)),
          sheet_(std::move(sheet)),
          name_(std::move(name)) {}
    // Out of line because RangeObject is only declared above, and releasing cell_ needs its full
    // type.
    ~WorksheetObject() override;
    std::string className() const override { return "Worksheet"; }
    void checkAvailable() { app_->checkDocument(sheet_.model); }
    const SheetRef& sheet() const { return sheet_; }
    // Counted from 0, as Calc does; the Index member adds 1.
    int32_t sheetIndex();

  private:
    static const automation::MemberTable<WorksheetObject>& table();
    Variant name(Args, std::string_view);
    void rename(Args args, std::string_view member);
    Variant cells(Args args, std::string_view member);
    void setCell(Args args, std::string_view member);
    Variant activate(Args, std::string_view);
    Variant index(Args, std::string_view);
    Variant range(Args args, std::string_view member);
    Variant columns(Args args, std::string_view member);
    Variant rows(Args args, std::string_view member);
    Variant autoFilterMode(Args, std::string_view);
    void setAutoFilterMode(Args args, std::string_view member);
    // Corners of a block, counted from 1 and inclusive at both ends: A2:C5 is {2, 1, 5, 3}.
    struct Area {
        int32_t r1, c1, r2, c2;
    };
    // Accepts a range object of this same sheet or text that parseArea understands.
    Area areaArg(const Args& args, size_t i, std::string_view member);

    AppRef app_;
    SheetRef sheet_;
    std::string name_;  // as last read or written here
    // Starts at the clock's epoch, so the name given to the constructor counts as stale once the
    // clock is more than a second past it, and the first Name asks Calc.
    std::chrono::steady_clock::time_point nameRead_{};
    // A RangeObject is built from the Application and a CellArea, not from this worksheet, so this
    // reference closes no cycle.
    automation::Ref<RangeObject> cell_;  // moved from cell to cell while nobody else holds it
};

// Writes one value into the queue of puts of a cell.
void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value);
// The auto filters of a document on one sheet, by name.
std::vector<OUString> sheetFilters(Application& app, const SheetRef& sheet, int32_t sheetIndex);

// Holds the document and no window of its own, so closing the document makes this object
// unavailable too.
class WindowObject : public automation::TableObject<WindowObject> {
  public:
    WindowObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Window"; }
    void checkAvailable() { app_->checkDocument(model_); }

  private:
    static const automation::MemberTable<WindowObject>& table();
    Variant caption(Args, std::string_view);
    Variant activate(Args, std::string_view);
    // The template argument picks the field of WindowState, so one getter and one setter can serve
    // several int32_t members.
    template <int32_t WindowState::*field>
    Variant state(Args, std::string_view);
    template <int32_t WindowState::*field>
    void setState(Args args, std::string_view member);
    Variant freezePanes(Args, std::string_view);
    void setFreezePanes(Args args, std::string_view member);
    void applyScroll();
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

class WindowsObject : public automation::TableObject<WindowsObject> {
  public:
    explicit WindowsObject(AppRef app) : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Windows"; }
    void checkAvailable() { app_->checkAvailable(); }
    static Variant item(Application& app, Args args);

  private:
    static const automation::MemberTable<WindowsObject>& table();
    Variant itemMember(Args args, std::string_view);
    Variant count(Args, std::string_view);
    AppRef app_;
};

// The 0-based position of the item argument 0 names: a number counted from 1, or a name.
int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what);

}  // namespace calc
