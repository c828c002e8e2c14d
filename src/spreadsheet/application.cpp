/*
 * Implements the root object of the in-process spreadsheet: it owns the workbooks, tracks the
 * active one, shows them through a viewer and answers automation calls through a member table.
 * Closing and quitting share their steps: confirmClose settles unsaved changes, and discard takes
 * a workbook out of the open list. An application runs from its construction until end(), and
 * while visible it holds a reference to itself.
 */
#include "spreadsheet/application.h"

#include "automation/registry.h"
#include "automation/translation.h"
#include "objects/range_object.h"
#include "objects/window_object.h"
#include "objects/windows_object.h"
#include "objects/workbooks_object.h"
#include "objects/worksheets_object.h"
#include "spreadsheet/prompts.h"
#include "spreadsheet/rules.h"
#include "spreadsheet/view.h"
#include "surface/binding.h"
#include "surface/rules.h"
#include "writers/save.h"

namespace spreadsheet {

using automation::Args;
using automation::Ref;
using automation::Variant;

namespace {

// The name a workbook takes when saved under fileName: the file's name, with ".xlsx" added when
// it has no extension, as the writers do.
std::string savedName(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Folders are cut off first, so "/tmp/v1.0/ventas" becomes "ventas.xlsx". Any dot in the name
    // counts as an extension, so "v1.2" stays as it is.
    return name.find('.') == std::string::npos ? name + ".xlsx" : name;
}

// Every application of this process that has not ended, oldest first.
std::vector<Application*>& runningApplications() {
    // The pointers do not own: the constructor adds an application, and end() or the destructor
    // must take it out.
    static std::vector<Application*> apps;
    return apps;
}
}  // namespace

const automation::MemberTable<Application>& Application::table() {
    using A = Application;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<Application>>({
            {.name = "Name", .get = &A::name},
            {.name = "Visible", .get = &A::visibleMember, .put = &A::setVisibleMember},
            {.name = "DisplayAlerts",
             .get = &A::displayAlertsMember,
             .put = &A::setDisplayAlertsMember},
            {.name = "Quit", .call = &A::quitMember},
            {.name = "Workbooks", .get = &A::workbooks},
            {.name = "ActiveWorkbook", .get = &A::activeWorkbook},
            {.name = "ActiveSheet", .get = &A::activeSheet},
            {.name = "ActiveCell", .get = &A::activeCell},
            {.name = "Windows", .get = &A::windows},
            {.name = "ActiveWindow", .get = &A::activeWindow},
            {.name = "Worksheets", .get = &A::sheets},
            {.name = "Sheets", .get = &A::sheets},
            {.name = "SheetsInNewWorkbook",
             .get = &A::sheetsInNewWorkbook,
             .put = &A::setSheetsInNewWorkbook},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kApplication, methods());
    // bind receives only the lambda's type, so the entries have to come from a lambda without
    // captures. The table is built once and shared by every Application.
    static const automation::MemberTable<Application> t =
        surface::bind<decltype(methods)>(surface::kApplication);
    return t;
}

Application::Application() : TableObject(table()) {
    automation::registerActiveObject(kProgId, this);
    runningApplications().push_back(this);
}

Application::~Application() {
    // After end() these entries are already gone; only an application released while still running
    // has to remove them here.
    if (running_) {
        automation::revokeActiveObject(kProgId, this);
        std::erase(runningApplications(), this);
    }
    viewer_.reset();
}

void Application::checkRunning() const {
    if (!running_) surface::disconnected();
}

void Application::bookGone(const Workbook& book) const {
    checkRunning();
    fail(automation::arg(EXCELDATOS_TR("spreadsheet", "The workbook '%1' has been closed"),
                         {book.name()}));
}

int Application::indexOf(const Workbook& book) const {
    for (size_t i = 0; i < books_.size(); ++i)
        if (books_[i].get() == &book) return static_cast<int>(i);
    return -1;
}

Workbook& Application::addWorkbook() {
    // The counter is raised before use and not lowered when a workbook closes, so Libro3 follows
    // Libro2 even if Libro2 is gone.
    books_.push_back(
        std::make_unique<Workbook>("Libro" + std::to_string(++bookCounter_), sheetsInNewWorkbook_));
    active_ = books_.back().get();
    syncViewer();
    return *active_;
}

void Application::activate(Workbook& book) {
    active_ = &book;
    if (viewer_) viewer_->raise(book);
}

void Application::setVisible(bool visible) {
    Ref<Application> keep(this);
    visible_ = visible;
    syncViewer();
    // A visible application owns itself, so it stays when the program lets go of its last
    // reference. Hiding it may drop the last reference of all, which is why keep holds the object
    // until the return.
    self_ = visible ? keep : Ref<Application>();
}

void Application::syncViewer() {
    // No viewer is made until the application is first shown; once made, it is also synced when
    // the application is hidden.
    if (!viewer_ && visible_) viewer_ = makeView(*this);
    if (viewer_) viewer_->sync();
}

QMainWindow* Application::windowOf(const Workbook& book) const {
    return viewer_ ? viewer_->windowOf(book) : nullptr;
}

// Two open workbooks never share a name: the name is how workbooks and windows are found.
void Application::saveAs(Workbook& book, const std::string& fileName) {
    if (fileName.empty()) surface::noFileName();
    const std::string name = savedName(fileName);
    // The workbook itself is left out, so saving again under its own name passes. The completed
    // name is compared, so "ventas" clashes with an open "ventas.xlsx".
    for (const auto& other : books_)
        if (other.get() != &book && sameName(other->name(), name))
            fail(automation::arg(
                EXCELDATOS_TR("spreadsheet",
                              "Cannot save the workbook '%1' as '%2': a workbook named '%3' is "
                              "already open. Close it or choose another name."),
                {book.name(), fileName, other->name()}));
    writers::SaveOptions options;
    options.csvFormulaGuard = csvFormulaGuard_;
    options.csvContinuedSheets = csvContinuedSheets_;
    options.csvHeadRows = csvHeadRows_;
    std::vector<std::string> warnings;
    try {
        // savedAs runs only once the writer has returned, so a WriteError does not mark the
        // workbook as saved.
        book.savedAs(writers::saveWorkbookFile(book, fileName, options, &warnings));
    } catch (const writers::WriteError& e) {
        fail(e.what());
    }
    for (const std::string& warning : warnings) reportSaveWarning(warning);
}

bool Application::confirmClose(Workbook& book, bool ask) {
    // True means that the workbook may go, not that it was saved: with ask off, unsaved changes
    // are dropped without a question.
    if (!ask || book.saved()) return true;
    switch (askToSave(book.name())) {
        case SaveAnswer::DontSave:
            return true;
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::Save:
            break;
    }
    std::string fileName = book.path().empty() ? askSaveFileName(book.name()) : book.path();
    if (fileName.empty()) return false;
    saveAs(book, fileName);
    return true;
}

void Application::discard(Workbook& book) {
    int i = indexOf(book);
    book.close();
    // The object moves to closedBooks_ instead of being destroyed, because objects handed out
    // earlier, such as cell references, may still point to it. It also keeps book valid for the
    // comparison below.
    closedBooks_.push_back(std::move(books_[i]));
    books_.erase(books_.begin() + i);
    // With A, B and C open, closing an active B makes C active; closing an inactive workbook
    // leaves the active one alone.
    if (active_ == &book) active_ = books_.empty() ? nullptr : books_.back().get();
}

bool Application::closeWorkbook(Workbook& book, std::optional<bool> saveChanges, bool ask) {
    Ref<Application> keep(this);
    // There are three cases: true saves without asking whether to, false drops the changes, and no
    // value leaves the decision to confirmClose, because !saveChanges below tests for a missing
    // value and not for false.
    if (saveChanges.value_or(false)) {
        std::string fileName = book.path().empty() ? askSaveFileName(book.name()) : book.path();
        if (fileName.empty()) return false;
        saveAs(book, fileName);
    } else if (!saveChanges && !confirmClose(book, ask)) {
        return false;
    }
    discard(book);
    syncViewer();
    if (active_ && viewer_) viewer_->raise(*active_);
    return true;
}

bool Application::quit(bool ask) {
    Ref<Application> keep(this);
    // Every workbook is settled before any is closed: a cancel at the third leaves all open,
    // though the first two may have been saved by then.
    for (size_t i = 0; i < books_.size(); ++i)
        if (!confirmClose(*books_[i], ask)) return false;
    end();
    return true;
}

void Application::end() {
    Ref<Application> keep(this);
    running_ = false;
    automation::revokeActiveObject(kProgId, this);
    std::erase(runningApplications(), this);
    // The viewer goes before the workbooks, so no window is left on one that discard has closed.
    viewer_.reset();
    while (!books_.empty()) discard(*books_.back());
    visible_ = false;
    // Released last, since it may be what kept this object alive; keep carries it to the return.
    self_ = Ref<Application>();
}

Variant Application::name(Args, std::string_view) {
    return Variant("Excel");
}

Variant Application::visibleMember(Args, std::string_view) {
    return Variant(visible_);
}

void Application::setVisibleMember(Args args, std::string_view member) {
    setVisible(automation::boolArg(args, 0, member));
}

Variant Application::sheetsInNewWorkbook(Args, std::string_view) {
    return Variant(sheetsInNewWorkbook_);
}

void Application::setSheetsInNewWorkbook(Args args, std::string_view member) {
    // Takes effect in addWorkbook, so workbooks already open keep their sheets.
    sheetsInNewWorkbook_ = surface::checkSheetsInNewWorkbook(automation::intArg(args, 0, member));
}

Variant Application::displayAlertsMember(Args, std::string_view) {
    return Variant(displayAlerts_);
}

void Application::setDisplayAlertsMember(Args args, std::string_view member) {
    setDisplayAlerts(automation::boolArg(args, 0, member));
}

Variant Application::quitMember(Args, std::string_view) {
    // DisplayAlerts decides whether Quit asks: when it is off, unsaved changes are dropped. The
    // result is false when the user cancels.
    return Variant(quit(displayAlerts_));
}

Variant Application::workbooks(Args args, std::string_view member) {
    Ref<Application> self(this);
    // Without arguments the caller gets the collection; with them, as in Workbooks(1), a single
    // workbook.
    if (args.count == 0) return Variant(automation::makeRef<WorkbooksObject>(self));
    return WorkbooksObject::item(self, workbook(WorkbooksObject::indexArg(*this, args, member)));
}

Variant Application::activeWorkbook(Args, std::string_view) {
    return active_ ? WorkbooksObject::item(Ref<Application>(this), *active_) : nothing();
}

Variant Application::activeSheet(Args args, std::string_view member) {
    if (!active_) return nothing();
    automation::expectArgs(args, 0, 0, member);
    return WorksheetsObject::item(Ref<Application>(this), *active_, active_->activeSheet());
}

Variant Application::activeCell(Args args, std::string_view member) {
    if (!active_) return nothing();
    automation::expectArgs(args, 0, 0, member);
    Sheet& sheet = active_->sheet(active_->activeSheet());
    return Variant(automation::makeRef<RangeObject>(
        CellRef{Ref<Application>(this), active_, &sheet, sheet.activeRow(), sheet.activeCol()}));
}

Variant Application::windows(Args args, std::string_view) {
    Ref<Application> self(this);
    if (args.count == 0) return Variant(automation::makeRef<WindowsObject>(self));
    return WindowsObject::item(self, args);
}

Variant Application::activeWindow(Args, std::string_view) {
    if (!active_) return nothing();
    return Variant(automation::makeRef<WindowObject>(Ref<Application>(this), *active_));
}

Variant Application::sheets(Args args, std::string_view member) {
    if (!active_) return nothing();
    Ref<Application> self(this);
    Workbook& book = *active_;
    if (args.count == 0) return Variant(automation::makeRef<WorksheetsObject>(self, book));
    return WorksheetsObject::item(self, book, WorksheetsObject::indexArg(book, args, member));
}

bool quitAll() {
    std::vector<Ref<Application>> apps;
    // quit takes applications out of the running list, so the loop below works on a copy. Its
    // references also keep an ended application alive long enough to be asked running().
    for (Application* app : runningApplications()) apps.emplace_back(app);
    // Newest first. A refusal stops the loop, and applications already ended stay ended. Passing
    // true asks about unsaved changes even where DisplayAlerts is off.
    for (auto it = apps.rbegin(); it != apps.rend(); ++it)
        if ((*it)->running() && !(*it)->quit(true)) return false;
    return true;
}

void registerApplication() {
    static bool done = false;
    if (done) return;
    done = true;
    automation::registerClass(Application::kProgId, [] {
        return automation::ObjectRef(automation::makeRef<Application>());
    });
}

}  // namespace spreadsheet
