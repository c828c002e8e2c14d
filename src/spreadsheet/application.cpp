#include "spreadsheet/application.h"

#include <QApplication>

#include "automation/registry.h"
#include "objects/range_object.h"
#include "objects/windows_object.h"
#include "objects/workbooks_object.h"
#include "objects/worksheets_object.h"
#include "spreadsheet/prompts.h"
#include "spreadsheet/rules.h"
#include "viewer/viewer.h"
#include "writers/save.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Ref;
using automation::Variant;

namespace {
bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

const automation::MemberTable& Application::table() {
    static const automation::MemberTable t{
        "Name",        "Visible",    "DisplayAlerts", "Quit",       "Workbooks", "ActiveWorkbook",
        "ActiveSheet", "ActiveCell", "Windows",       "Worksheets", "Sheets"};
    return t;
}

Application::Application() : TableObject(table()) {
    automation::registerActiveObject(kProgId, this);
}

Application::~Application() {
    if (running_) automation::revokeActiveObject(kProgId, this);
    viewer_.reset();
}

void Application::checkRunning() const {
    if (!running_)
        throw automation::AutomationError(automation::ErrorCode::Disconnected,
                                          "The object invoked has disconnected from its clients");
}

void Application::bookGone(const Workbook& book) const {
    checkRunning();
    fail("The workbook '" + book.name() + "' has been closed");
}

int Application::indexOf(const Workbook& book) const {
    for (size_t i = 0; i < books_.size(); ++i)
        if (books_[i].get() == &book) return static_cast<int>(i);
    return -1;
}

Workbook& Application::addWorkbook() {
    books_.push_back(std::make_unique<Workbook>("Libro" + std::to_string(++bookCounter_)));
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
    self_ = visible ? keep : Ref<Application>();
}

void Application::syncViewer() {
    if (!viewer_ && visible_ && haveWidgets()) viewer_ = std::make_unique<Viewer>(*this);
    if (viewer_) viewer_->sync();
}

QMainWindow* Application::windowOf(const Workbook& book) const {
    return viewer_ ? viewer_->windowOf(book) : nullptr;
}

void Application::saveAs(Workbook& book, const std::string& fileName) {
    if (fileName.empty()) fail("SaveAs needs a file name");
    try {
        book.savedAs(saveWorkbookFile(book, fileName));
    } catch (const WriteError& e) {
        fail(e.what());
    }
}

bool Application::confirmClose(Workbook& book, bool ask) {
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
    closedBooks_.push_back(std::move(books_[i]));
    books_.erase(books_.begin() + i);
    if (active_ == &book) active_ = books_.empty() ? nullptr : books_.back().get();
}

bool Application::closeWorkbook(Workbook& book, std::optional<bool> saveChanges, bool ask) {
    Ref<Application> keep(this);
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
    for (size_t i = 0; i < books_.size(); ++i)
        if (!confirmClose(*books_[i], ask)) return false;
    end();
    return true;
}

void Application::end() {
    Ref<Application> keep(this);
    running_ = false;
    automation::revokeActiveObject(kProgId, this);
    viewer_.reset();
    while (!books_.empty()) discard(*books_.back());
    visible_ = false;
    self_ = Ref<Application>();
}

Variant Application::activeSheetMember(DispId id, Args args) {
    if (!active_) return automation::Variant(automation::ObjectRef());
    Ref<Application> self(this);
    Workbook& book = *active_;
    if (id == Worksheets || id == Sheets) {
        if (args.count == 0) return Variant(automation::makeRef<WorksheetsObject>(self, book));
        return WorksheetsObject::item(self, book,
                                      WorksheetsObject::indexArg(book, args, table().name(id)));
    }
    automation::expectArgs(args, 0, 0, table().name(id));
    if (id == ActiveSheet) return WorksheetsObject::item(self, book, book.activeSheet());
    Sheet& sheet = book.sheet(book.activeSheet());
    return Variant(automation::makeRef<RangeObject>(
        CellRef{self, &book, &sheet, sheet.activeRow(), sheet.activeCol()}));
}

Variant Application::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    checkRunning();
    switch (id) {
        case Quit:
            if (kind != InvokeKind::Call) automation::unsupported(kind, member);
            automation::expectArgs(args, 0, 0, member);
            quit(displayAlerts_);
            return Variant();
        case Visible:
        case DisplayAlerts:
            if (kind == InvokeKind::Put) {
                bool on = flagArg(args, member);
                id == Visible ? setVisible(on) : setDisplayAlerts(on);
                return Variant();
            }
            expectGet(kind, member);
            automation::expectArgs(args, 0, 0, member);
            return Variant(id == Visible ? visible_ : displayAlerts_);
        default:
            break;
    }
    expectGet(kind, member);
    Ref<Application> self(this);
    switch (id) {
        case Workbooks:
            if (args.count == 0) return Variant(automation::makeRef<WorkbooksObject>(self));
            return WorkbooksObject::item(self,
                                         workbook(WorkbooksObject::indexArg(*this, args, member)));
        case Windows:
            if (args.count == 0) return Variant(automation::makeRef<WindowsObject>(self));
            return WindowsObject::item(self, args);
        case ActiveWorkbook:
            automation::expectArgs(args, 0, 0, member);
            return active_ ? WorkbooksObject::item(self, *active_) : nothing();
        case Name:
            automation::expectArgs(args, 0, 0, member);
            return Variant("Excel");
        default:
            return activeSheetMember(id, args);
    }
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
