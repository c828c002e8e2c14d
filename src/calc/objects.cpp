/*
 * Carries out the calls a program makes on the application, its workbooks, worksheets and windows
 * by driving LibreOffice Calc. Member tables lead each name to a method, which talks to Calc
 * inside the session's run() and wraps what it finds in a new object holding the application and
 * the document. Methods that depend on the cells' contents flush the queued puts first.
 * Collections read Calc's frames or sheets again at each lookup, so an index holds only until
 * something is opened, closed or moved. Scroll, split and freeze settings live in the session's
 * WindowState, shared by all window objects of a document.
 */
#include "objects.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XViewFreezable.hpp>
#include <com/sun/star/sheet/XViewPane.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <osl/file.hxx>

#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "automation/registry.h"
#include "process.h"
#include "range.h"

namespace calc {

using automation::makeRef;
using css::uno::Any;
using Clock = std::chrono::steady_clock;

void fail(const std::string& message) {
    Session::fail(message);
}

// Positions count from 1, so 0 is refused too. The limits are written out in the messages and have
// to be changed together with kMaxRows and kMaxCols.
void checkCell(int32_t row, int32_t col) {
    if (row < 1 || row > kMaxRows)
        fail("Row " + std::to_string(row) + " is outside the worksheet (1 to 1048576)");
    if (col < 1 || col > kMaxCols)
        fail("Column " + std::to_string(col) + " is outside the worksheet (1 to 16384)");
}

namespace {
// Strips spaces, tabs and other control characters from both ends. The casts matter: bytes of
// UTF-8 letters are above 127, would be negative as a signed char, and would be stripped as well.
std::string_view trimmed(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.remove_suffix(1);
    return name;
}

// Counts as the 31 character limit of sheet names does: an accented letter is 1 although it takes
// two bytes in UTF-8, and an emoji is usually 2.
size_t utf16Length(std::string_view s) {
    return static_cast<size_t>(toUno(s).getLength());
}

// Throws instead of returning null, so callers use the result unchecked. It makes remote calls and
// is therefore called from within run().
Reference<css::frame::XController> controllerOf(const Reference<css::frame::XModel>& model) {
    Reference<css::frame::XController> c = model->getCurrentController();
    if (!c.is())
        fail("The workbook '" +
             fromUno(Reference<css::frame::XTitle>(model, UNO_QUERY_THROW)->getTitle()) +
             "' has no window in LibreOffice Calc");
    return c;
}

Reference<css::sheet::XSpreadsheetView> viewOf(const Reference<css::frame::XModel>& model) {
    return Reference<css::sheet::XSpreadsheetView>(controllerOf(model), UNO_QUERY_THROW);
}

// The same sheets as getSheets() gives by name, but reached by position, counted from 0.
Reference<css::container::XIndexAccess> sheetsOf(const Reference<css::frame::XModel>& model) {
    Reference<css::sheet::XSpreadsheetDocument> doc(model, UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(doc->getSheets(), UNO_QUERY_THROW);
}

std::string sheetName(const Reference<css::sheet::XSpreadsheet>& sheet) {
    return fromUno(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
}

// The filter each extension names; a name without extension is saved as .xlsx.
struct SaveFormat {
    const char* extension;
    const char* filter;
    // Null when the filter is to be called without options; saveAs() then leaves the property out.
    const char* options;
};
// Compared with an extension already in lower case, so the entries need to be lower case and to
// start with the dot.
constexpr SaveFormat kFormats[] = {
    {".xlsx", "Calc MS Excel 2007 XML", nullptr},
    {".xls", "MS Excel 97", nullptr},
    {".csv", "Text - txt - csv (StarCalc)", "44,34,76,1"},
    {".ods", "calc8", nullptr},
};

// Works byte by byte, which is enough for the extensions it is compared against. The cast is
// needed because std::tolower is undefined for negative values.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void checkSheetName(std::string_view name) {
    std::string quoted = "'" + std::string(name) + "'";
    size_t n = utf16Length(name);
    // Has to come before the apostrophe check, which reads the first and last character and needs
    // at least one.
    if (n == 0) fail("A sheet name cannot be empty");
    if (n > 31) fail("The sheet name " + quoted + " is longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
        fail("The sheet name " + quoted + " contains one of the characters [ ] : * ? / \\");
    if (name.front() == '\'' || name.back() == '\'')
        fail("The sheet name " + quoted + " cannot start or end with an apostrophe");
}

// Compares without regard to case or outer blanks, so ' año ' and 'AÑO' are the same name. Equal
// bytes are settled first, which spares the conversion to QString; that conversion is there
// because the case of letters beyond ASCII cannot be compared byte by byte.
bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a == b) return true;
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

std::string columnName(int32_t col) {
    std::string s;
    // There is no digit for zero in column letters, hence the c - 1 in both places. For 28, 27 %
    // 26 = 1 gives B, then 27 / 26 = 1 gives A, so the name is AB; 702 gives ZZ. A column below 1
    // gives an empty name.
    for (int32_t c = col; c > 0; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

namespace {
// Reads one corner of an address. A part that is not there is returned as 0: '$B$12' gives row 12
// and column 2, 'B' gives row 0 and column 2, and '12' gives row 12 and column 0. parseArea()
// decides which of these mixes are allowed.
bool parsePart(std::string_view s, int32_t& row, int32_t& col) {
    size_t i = 0;
    row = col = 0;
    if (i < s.size() && s[i] == '$') ++i;
    int64_t c = 0;
    size_t letters = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        // Leaving as soon as the limit is passed keeps a long run of letters from overflowing. XFD
        // is 16384 and passes; XFE does not.
        if (c > kMaxCols) return false;
        ++i;
    }
    letters = i - letters;
    if (letters && i < s.size() && s[i] == '$') ++i;
    int64_t r = 0;
    size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        r = r * 10 + (s[i] - '0');
        if (r > kMaxRows) return false;
        ++i;
    }
    digits = i - digits;
    if (i != s.size() || (!letters && !digits)) return false;
    // Row 0 is refused here when it was written out, as in 'A0', since a returned 0 would
    // otherwise be taken for a missing row.
    if ((letters && c < 1) || (digits && r < 1)) return false;
    row = static_cast<int32_t>(r);
    col = static_cast<int32_t>(c);
    return true;
}
}  // namespace

// The four results are written only on success, so a caller's values survive a text that is not an
// address. They count from 1 and include both ends.
bool parseArea(std::string_view text, int32_t& firstRow, int32_t& firstCol, int32_t& lastRow,
               int32_t& lastCol) {
    size_t colon = text.find(':');
    std::string_view a = text.substr(0, colon);
    // Without a colon the one corner serves as both, so 'C5' is an area of a single cell. A second
    // colon stays in `b` and makes parsePart() refuse it.
    std::string_view b = colon == std::string_view::npos ? a : text.substr(colon + 1);
    int32_t r1, c1, r2, c2;
    if (!parsePart(a, r1, c1) || !parsePart(b, r2, c2)) return false;
    // Both corners have to be of the same kind: 'A1:B2', 'A:C' and '2:5' pass, 'A:B3' does not.
    // Whole columns and rows need the colon, so 'B' alone is no address while 'B:B' is.
    const bool cells = r1 && c1 && r2 && c2;
    const bool cols = !r1 && !r2 && c1 && c2 && colon != std::string_view::npos;
    const bool rows = !c1 && !c2 && r1 && r2 && colon != std::string_view::npos;
    if (!cells && !cols && !rows) return false;
    if (cols) r1 = 1, r2 = kMaxRows;
    if (rows) c1 = 1, c2 = kMaxCols;
    // Corners may come in either order: 'C5:A2' gives rows 2 to 5 and columns 1 to 3.
    firstRow = std::min(r1, r2);
    lastRow = std::max(r1, r2);
    firstCol = std::min(c1, c2);
    lastCol = std::max(c1, c2);
    return true;
}

// Turns the argument of a collection into an index counted from 0. A string is always taken as a
// name, so '2' looks for an item called 2 and not for the second one. It throws when nothing
// matches, so the result can index the list without a further check.
int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what) {
    automation::expectArgs(args, 1, 1, member);
    if (args[0].isString()) {
        int i = findByName(args[0].asString());
        if (i < 0)
            fail("Subscript out of range: there is no " + std::string(what) + " named '" +
                 args[0].asString() + "'");
        return i;
    }
    int32_t n = automation::intArg(args, 0, member);
    if (n < 1 || n > count)
        fail("Subscript out of range: there is no " + std::string(what) + " " + std::to_string(n) +
             " (there are " + std::to_string(count) + ")");
    return n - 1;
}

// --- Application ----------------------------------------------------------------------------

const automation::MemberTable<Application>& Application::table() {
    using A = Application;
    // For members that take their own arguments: Workbooks alone gives the collection, while
    // Workbooks(1) goes straight to the item.
    constexpr automation::Arity any = automation::kAnyArgs;
    static const automation::MemberTable<Application> t{
        {.name = "Name", .get = &A::name},
        {.name = "Visible", .get = &A::visible, .put = &A::setVisible},
        {.name = "DisplayAlerts", .get = &A::displayAlerts, .put = &A::setDisplayAlerts},
        {.name = "Quit", .call = &A::quitMember},
        {.name = "Workbooks", .get = &A::workbooks, .getArgs = any},
        {.name = "ActiveWorkbook", .get = &A::activeWorkbook},
        {.name = "ActiveSheet", .get = &A::activeSheet, .getArgs = any},
        {.name = "ActiveCell", .get = &A::activeCell, .getArgs = any},
        {.name = "Windows", .get = &A::windows, .getArgs = any},
        {.name = "ActiveWindow", .get = &A::activeWindow},
        {.name = "Worksheets", .get = &A::sheets, .getArgs = any},
        {.name = "Sheets", .get = &A::sheets, .getArgs = any},
    };
    return t;
}

// An application without a started Calc is attached to one already running and counts as visible.
// A started one begins hidden until Visible is put.
Application::Application(std::shared_ptr<Session> session, std::unique_ptr<StartedCalc> started)
    : TableObject(table()),
      session_(std::move(session)),
      started_(std::move(started)),
      visible_(!started_) {
    // A Calc this provider started is the running instance while it is held.
    if (started_) {
        automation::registerActiveObject(kProgId, this);
        registered_ = true;
    }
}

Application::~Application() {
    // Done first, so that nobody asking for the running instance is handed an object that is going
    // away.
    if (registered_) automation::revokeActiveObject(kProgId, this);
    registered_ = false;
    // Nobody refers to a Calc started here any more: one nobody can see is ended, one shown to
    // the user is left to the user.
    if (running_ && started_ && !visible_) {
        try {
            quit();
        } catch (...) {
        }
    }
    // quit() clears both running_ and started_, so this is reached only with a visible Calc that
    // no program has quit.
    if (started_ && visible_ && running_) started_->leaveRunning();
}

void Application::checkAvailable() {
    // Asked before the connection, so that after Quit the caller is told about the Quit rather
    // than about a lost connection.
    if (!running_) Session::throwDisconnected(endReason_);
    session_->checkConnected();
}

// Goes through the desktop's frames and keeps those showing a spreadsheet, in the frames' order;
// Workbooks(n) and Windows(n) count in that order. Frames without a controller and documents of
// other kinds are passed over.
std::vector<Reference<css::frame::XModel>> Application::documents() {
    return session_->run([&] {
        std::vector<Reference<css::frame::XModel>> models;
        Reference<css::frame::XFramesSupplier> supplier(session_->desktop(), UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> frames(supplier->getFrames(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0, n = frames->getCount(); i < n; ++i) {
            Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
            if (!frame.is()) continue;
            Reference<css::frame::XController> controller = frame->getController();
            if (!controller.is()) continue;
            Reference<css::frame::XModel> model = controller->getModel();
            if (Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is())
                models.push_back(model);
        }
        // Each document handed out is watched, so that one closed in Calc later on can be told
        // apart.
        for (const auto& model : models) session_->watch(model);
        return models;
    });
}

// The document in front, or null when none is open. When the desktop names no current component,
// the last of the listed documents is taken instead.
Reference<css::frame::XModel> Application::activeDocument() {
    return session_->run([&] {
        Reference<css::lang::XComponent> current = session_->desktop()->getCurrentComponent();
        if (current.is()) {
            Reference<css::frame::XModel> model(current, UNO_QUERY);
            // Another kind of document in front is an error and not a null, so a program does not
            // go on to write into some spreadsheet behind it.
            if (!Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is()) {
                std::string title;
                if (Reference<css::frame::XTitle> t{current, UNO_QUERY}; t.is())
                    title = " ('" + fromUno(t->getTitle()) + "')";
                fail("The document in front in LibreOffice" + title + " is not a spreadsheet");
            }
            session_->watch(model);
            return model;
        }
        // documents() calls run() again from inside this one, so run() has to allow being nested.
        std::vector<Reference<css::frame::XModel>> all = documents();
        return all.empty() ? Reference<css::frame::XModel>() : all.back();
    });
}

// Gives back an empty spreadsheet, already watched and activated, so that it is the one
// activeDocument() should find next.
Reference<css::frame::XModel> Application::addDocument() {
    session_->flush();
    return session_->run(
        [&] {
            Sequence<css::beans::PropertyValue> args;
            // A document is shown when Calc is, and never by a headless Calc (which cannot).
            if (headless() || (started_ && !visible_)) {
                const css::beans::PropertyValue hidden = property("Hidden", Any(true));
                args = Sequence<css::beans::PropertyValue>(&hidden, 1);
            }
            // '_blank' asks for a new frame, so no open document is replaced. The factory address
            // stands for an empty spreadsheet.
            Reference<css::lang::XComponent> doc = session_->desktop()->loadComponentFromURL(
                "private:factory/scalc", "_blank", 0, args);
            Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
            session_->watch(model);
            activate(model);
            return model;
        },
        Wait::Document);
}

void Application::activate(const Reference<css::frame::XModel>& model) {
    session_->flush();
    session_->run([&] {
        Reference<css::frame::XFrame> frame = controllerOf(model)->getFrame();
        frame->activate();
        Reference<css::awt::XTopWindow> top(frame->getContainerWindow(), UNO_QUERY);
        // Only when visible, since raising the window of a hidden Calc could bring it before the
        // user. Not every container window is a top window, hence the query that may give null.
        if (top.is() && visible_) top->toFront();
    });
}

// The title serves as the name because a document never stored has one too, though it has no file.
// Each call is a remote call.
std::string Application::documentName(const Reference<css::frame::XModel>& model) {
    return session_->run(
        [&] { return fromUno(Reference<css::frame::XTitle>(model, UNO_QUERY_THROW)->getTitle()); });
}

// The first document whose name matches, or -1. Names are fetched one by one until then, so the
// cost grows with the number of open documents.
int Application::findDocument(std::string_view name) {
    std::vector<Reference<css::frame::XModel>> all = documents();
    for (size_t i = 0; i < all.size(); ++i)
        if (sameName(documentName(all[i]), name)) return static_cast<int>(i);
    return -1;
}

Variant Application::workbook(const Reference<css::frame::XModel>& model) {
    // Each call makes a new object. Two of them for one document are equal in effect, since the
    // state they need is in Calc and in the session.
    return Variant(makeRef<WorkbookObject>(AppRef(this), model));
}

Variant Application::name(Args, std::string_view) {
    return Variant("Excel");
}

Variant Application::visible(Args, std::string_view) {
    return Variant(visible_);
}

void Application::setVisible(Args args, std::string_view member) {
    // Read before anything changes, so an argument that is not a boolean leaves the visibility as
    // it was.
    const bool on = automation::boolArg(args, 0, member);
    session_->flush();
    visible_ = on;
    // Without a display there is no window to show, but the value is kept, so that Visible reads
    // back as it was put.
    if (headless()) return;
    std::vector<Reference<css::frame::XModel>> all = documents();
    session_->run([&] {
        for (const auto& model : all)
            controllerOf(model)->getFrame()->getContainerWindow()->setVisible(on);
    });
}

Variant Application::displayAlerts(Args, std::string_view) {
    return Variant(displayAlerts_);
}

void Application::setDisplayAlerts(Args args, std::string_view member) {
    displayAlerts_ = automation::boolArg(args, 0, member);
}

Variant Application::quitMember(Args, std::string_view) {
    return Variant(quit());
}

// A Calc started here is ended: its desktop is told to terminate, and the process is killed
// when it has not ended after a grace period. An attached Calc keeps running with its
// documents; only the connection goes.
bool Application::quit() {
    AppRef keep(this);
    if (!running_) return true;
    std::string pendingError;
    try {
        session_->flush();
    } catch (const automation::AutomationError& e) {
        pendingError = e.what();
    }
    if (started_) {
        try {
            session_->run([&] {
                // Marking the documents as unmodified keeps Calc from asking about unsaved
                // changes, which could stop it from terminating. Changes not saved by then are
                // lost.
                for (const auto& model : documents())
                    if (Reference<css::util::XModifiable> m{model, UNO_QUERY}; m.is())
                        m->setModified(false);
                session_->desktop()->terminate();
            });
        } catch (const automation::AutomationError&) {
            // Ended or not answering: the process is ended below all the same.
        }
        // Has to come before started_ is reset: end() looks at it to decide whether to release the
        // session.
        end("LibreOffice Calc was closed with Quit");
        started_->end(10000);
        started_.reset();
    } else {
        end("the connection to LibreOffice Calc was let go with Quit");
    }
    return true;
}

// A started Calc's connection goes with it. An attached Calc's connection ends with the last
// application object of this process using it: a new connection to the same Calc while proxies
// of the old one live would be handed those dead proxies.
void Application::end(const std::string& reason) {
    // From here on checkAvailable() refuses calls with this reason. The registration is dropped
    // and its flag cleared, so the destructor does not revoke it a second time.
    running_ = false;
    endReason_ = reason;
    if (registered_) automation::revokeActiveObject(kProgId, this);
    registered_ = false;
    if (started_) session_->release(reason);
}

Variant Application::workbooks(Args args, std::string_view member) {
    if (args.count == 0) return Variant(makeRef<WorkbooksObject>(AppRef(this)));
    return WorkbooksObject::item(*this, args, member);
}

Variant Application::activeWorkbook(Args, std::string_view) {
    Reference<css::frame::XModel> model = activeDocument();
    // No open workbook is an ordinary answer here and not an error.
    return model.is() ? workbook(model) : nothing();
}

Variant Application::activeSheet(Args args, std::string_view member) {
    Reference<css::frame::XModel> model = activeDocument();
    if (!model.is()) return nothing();
    automation::expectArgs(args, 0, 0, member);
    return WorksheetsObject::activeItem(AppRef(this), model);
}

// The active cell: the first cell of the selection of the active sheet.
Variant Application::activeCell(Args args, std::string_view member) {
    Reference<css::frame::XModel> model = activeDocument();
    if (!model.is()) return nothing();
    automation::expectArgs(args, 0, 0, member);
    CellArea area;
    session_->run([&] {
        Reference<css::frame::XController> controller = controllerOf(model);
        Reference<css::sheet::XSpreadsheetView> view(controller, UNO_QUERY_THROW);
        area.sheet = SheetRef{model, view->getActiveSheet()};
        Reference<css::view::XSelectionSupplier> selection(controller, UNO_QUERY_THROW);
        // Several ranges or a drawing selected offer no single address. The query then gives null,
        // and the area keeps the row and column a CellArea starts with.
        Reference<css::sheet::XCellRangeAddressable> cells(selection->getSelection(), UNO_QUERY);
        if (cells.is()) {
            css::table::CellRangeAddress a = cells->getRangeAddress();
            // Calc counts from 0, cell areas from 1. With B3:D8 selected, StartRow 2 and
            // StartColumn 1 give row 3 and column 2, the cell B3.
            area.row = a.StartRow + 1;
            area.col = a.StartColumn + 1;
        }
    });
    return Variant(makeRef<RangeObject>(AppRef(this), area));
}

Variant Application::windows(Args args, std::string_view) {
    if (args.count == 0) return Variant(makeRef<WindowsObject>(AppRef(this)));
    return WindowsObject::item(*this, args);
}

Variant Application::activeWindow(Args, std::string_view) {
    Reference<css::frame::XModel> model = activeDocument();
    if (!model.is()) return nothing();
    return Variant(makeRef<WindowObject>(AppRef(this), model));
}

// Serves both Worksheets and Sheets. With an argument the sheet is returned directly, without
// making the collection in between.
Variant Application::sheets(Args args, std::string_view member) {
    Reference<css::frame::XModel> model = activeDocument();
    if (!model.is()) return nothing();
    if (args.count == 0) return Variant(makeRef<WorksheetsObject>(AppRef(this), model));
    return WorksheetsObject::item(AppRef(this), model, args, member);
}

// --- Workbooks ------------------------------------------------------------------------------

const automation::MemberTable<WorkbooksObject>& WorkbooksObject::table() {
    using W = WorkbooksObject;
    static const automation::MemberTable<WorkbooksObject> t{
        {.name = "Item",
         .get = &W::itemMember,
         .getArgs = {1, 1},
         .call = &W::itemMember,
         .callArgs = {1, 1}},
        {.name = "Count", .get = &W::count, .call = &W::count},
        {.name = "Add", .call = &W::add, .callArgs = {0, 1}},
    };
    return t;
}

// Static, so that the application can use it without a collection object. The position found by
// name and the one used to pick the document refer to the same list, read once at the start.
Variant WorkbooksObject::item(Application& app, Args args, std::string_view member) {
    std::vector<Reference<css::frame::XModel>> all = app.documents();
    auto byName = [&](std::string_view name) {
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(app.documentName(all[i]), name)) return static_cast<int>(i);
        return -1;
    };
    return app.workbook(
        all[itemIndex(args, member, static_cast<int>(all.size()), byName, "workbook")]);
}

Variant WorkbooksObject::itemMember(Args args, std::string_view member) {
    return item(*app_, args, member);
}

Variant WorkbooksObject::count(Args, std::string_view) {
    return Variant(static_cast<int32_t>(app_->documents().size()));
}

Variant WorkbooksObject::add(Args, std::string_view) {
    return app_->workbook(app_->addDocument());
}

// --- Workbook -------------------------------------------------------------------------------

const automation::MemberTable<WorkbookObject>& WorkbookObject::table() {
    using W = WorkbookObject;
    // SaveAs accepts up to twelve arguments and reads the first; Close accepts three and reads the
    // first two.
    static const automation::MemberTable<WorkbookObject> t{
        {.name = "Name", .get = &W::name},
        {.name = "ActiveSheet", .get = &W::activeSheet},
        {.name = "Worksheets", .get = &W::sheets, .getArgs = automation::kAnyArgs},
        {.name = "Sheets", .get = &W::sheets, .getArgs = automation::kAnyArgs},
        {.name = "SaveAs", .call = &W::saveAs, .callArgs = {1, 12}},
        {.name = "Saved", .get = &W::saved},
        {.name = "Close", .call = &W::close, .callArgs = {0, 3}},
        {.name = "Activate", .call = &W::activate},
        {.name = "FullName", .get = &W::fullName},
    };
    return t;
}

Variant WorkbookObject::name(Args, std::string_view) {
    return Variant(app_->documentName(model_));
}

Variant WorkbookObject::activeSheet(Args, std::string_view) {
    return WorksheetsObject::activeItem(app_, model_);
}

Variant WorkbookObject::sheets(Args args, std::string_view member) {
    if (args.count == 0) return Variant(makeRef<WorksheetsObject>(app_, model_));
    return WorksheetsObject::item(app_, model_, args, member);
}

// Stored with the filter the extension names; the workbook then takes the file's name. Two open
// workbooks never share a name.
Variant WorkbookObject::saveAs(Args args, std::string_view member) {
    std::string fileName = automation::stringArg(args, 0, member);
    if (fileName.empty()) fail("SaveAs needs a file name");
    // Relative names are resolved against the working directory of this process, since Calc may
    // have another one.
    std::filesystem::path path = std::filesystem::absolute(fileName);
    // 'report' becomes 'report.xlsx'. Whatever follows the last dot counts as an extension, so
    // 'v1.2' gets nothing added and is refused below.
    if (!path.has_extension()) path += ".xlsx";
    const std::string extension = lower(path.extension().string());
    const SaveFormat* format = nullptr;
    for (const SaveFormat& f : kFormats)
        if (extension == f.extension) format = &f;
    if (!format)
        fail("Cannot save as '" + fileName +
             "': LibreOffice Calc saves .xlsx, .xls, .csv and .ods files");
    const std::string name = path.filename().string();
    // Checked before anything is stored, so a clash leaves the file and the workbook untouched.
    // The workbook itself is left out, which lets it be saved again under its own name. Only file
    // names are compared, so the same name in another folder clashes too.
    for (const auto& other : app_->documents()) {
        if (other.get() == model_.get()) continue;
        const std::string otherName = app_->documentName(other);
        if (sameName(otherName, name))
            fail("Cannot save the workbook '" + app_->documentName(model_) + "' as '" + fileName +
                 "': a workbook named '" + otherName +
                 "' is already open. Close it or choose another name.");
    }
    // Calc takes file URLs and not paths, and the conversion also escapes blanks and other special
    // characters.
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(toUno(path.string()), url) != osl::FileBase::E_None)
        fail("'" + fileName + "' is not a file name");
    // The queued puts have to be in the document before it is stored, or they would be missing
    // from the file.
    app_->session().flush();
    app_->session().run(
        [&] {
            // The filter is named outright, so the format follows from the extension and not from
            // how the document was opened. With Overwrite an existing file is replaced.
            std::vector<css::beans::PropertyValue> props = {
                property("FilterName", Any(OUString::createFromAscii(format->filter))),
                property("Overwrite", Any(true))};
            if (format->options)
                props.push_back(
                    property("FilterOptions", Any(OUString::createFromAscii(format->options))));
            // storeAsURL, unlike storeToURL, moves the document to the new location, so later
            // saves go there and its title follows.
            Reference<css::frame::XStorable>(model_, UNO_QUERY_THROW)
                ->storeAsURL(url, Sequence<css::beans::PropertyValue>(
                                      props.data(), static_cast<sal_Int32>(props.size())));
        },
        Wait::Document);
    return Variant();
}

Variant WorkbookObject::saved(Args, std::string_view) {
    // A put still waiting in the queue has not yet marked the document as modified, so without the
    // flush Saved could answer true too early.
    app_->session().flush();
    return app_->session().run([&] {
        return Variant(!Reference<css::util::XModifiable>(model_, UNO_QUERY_THROW)->isModified());
    });
}

// Closes the workbook; with SaveChanges true it is saved first (under the given name, or where
// it was stored).
Variant WorkbookObject::close(Args args, std::string_view member) {
    // An argument that was left out counts as false, so by default the workbook closes without
    // being saved and without a question.
    bool save = args.count >= 1 && !isMissing(args[0]) && automation::boolArg(args, 0, member);
    if (save && args.count >= 2 && !isMissing(args[1])) {
        Variant name = args[1];
        // Passes the file name on as the only argument, under the name 'Close', which is the
        // member the caller used. If saving fails, the exception leaves here and the workbook
        // stays open.
        saveAs(Args{&name, 1, 0}, "Close");
        // saveAs() has already stored the document, so storing it again would be wasted.
        save = false;
    }
    // Comes before the close, because puts left in the queue would be meant for a document that is
    // gone.
    app_->session().flush();
    app_->session().run(
        [&] {
            // store() writes to the place the document already has, so a workbook never stored
            // needs the file name argument.
            if (save) Reference<css::frame::XStorable>(model_, UNO_QUERY_THROW)->store();
            // With true, anyone who objects to the closing takes over the duty to close the
            // document later.
            Reference<css::util::XCloseable>(model_, UNO_QUERY_THROW)->close(true);
        },
        Wait::Document);
    return Variant();
}

Variant WorkbookObject::activate(Args, std::string_view) {
    app_->activate(model_);
    return Variant();
}

Variant WorkbookObject::fullName(Args, std::string_view) {
    return app_->session().run([&] {
        // Empty for a document never stored. The title is then the answer, and so it is for a
        // location that is not on the file system.
        OUString url = model_->getURL();
        OUString path;
        if (url.isEmpty() ||
            osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None)
            return Variant(app_->documentName(model_));
        return Variant(fromUno(path));
    });
}

// --- Worksheets -----------------------------------------------------------------------------

const automation::MemberTable<WorksheetsObject>& WorksheetsObject::table() {
    using W = WorksheetsObject;
    static const automation::MemberTable<WorksheetsObject> t{
        {.name = "Item",
         .get = &W::itemMember,
         .getArgs = {1, 1},
         .call = &W::itemMember,
         .callArgs = {1, 1}},
        {.name = "Count", .get = &W::count, .call = &W::count},
        {.name = "Add", .call = &W::add, .callArgs = {0, 2}},
    };
    return t;
}

// Reads all sheets and their names within one run(), then looks the argument up in that list. The
// name found goes into the new object along with the sheet.
Variant WorksheetsObject::item(const AppRef& app, const Reference<css::frame::XModel>& model,
                               Args args, std::string_view member) {
    Session& s = app->session();
    std::vector<std::pair<Reference<css::sheet::XSpreadsheet>, std::string>> all = s.run([&] {
        std::vector<std::pair<Reference<css::sheet::XSpreadsheet>, std::string>> sheets;
        Reference<css::container::XIndexAccess> index = sheetsOf(model);
        for (sal_Int32 i = 0, n = index->getCount(); i < n; ++i) {
            Reference<css::sheet::XSpreadsheet> sheet(index->getByIndex(i), UNO_QUERY_THROW);
            sheets.emplace_back(sheet, sheetName(sheet));
        }
        return sheets;
    });
    auto byName = [&](std::string_view name) {
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(all[i].second, name)) return static_cast<int>(i);
        return -1;
    };
    int i = itemIndex(args, member, static_cast<int>(all.size()), byName, "sheet");
    return Variant(makeRef<WorksheetObject>(app, SheetRef{model, all[i].first}, all[i].second));
}

Variant WorksheetsObject::activeItem(const AppRef& app,
                                     const Reference<css::frame::XModel>& model) {
    Session& s = app->session();
    auto [sheet, name] = s.run([&] {
        // The active sheet belongs to the view and not to the document, so a document without a
        // window is an error here.
        Reference<css::sheet::XSpreadsheet> active = viewOf(model)->getActiveSheet();
        return std::make_pair(active, sheetName(active));
    });
    return Variant(makeRef<WorksheetObject>(app, SheetRef{model, sheet}, name));
}

Variant WorksheetsObject::itemMember(Args args, std::string_view member) {
    return item(app_, model_, args, member);
}

Variant WorksheetsObject::count(Args, std::string_view) {
    return app_->session().run([&] { return Variant(sheetsOf(model_)->getCount()); });
}

// Before (argument 1) or after (argument 2) a sheet of this workbook; neither: before the active
// sheet. The new sheet becomes the active one.
Variant WorksheetsObject::add(Args args, std::string_view) {
    // Stays -1 when neither argument is given; the active sheet's position is then looked up
    // below.
    int32_t position = -1;
    for (size_t i = 0; i < args.count; ++i) {
        if (isMissing(args[i])) continue;
        auto* other = dynamic_cast<WorksheetObject*>(args[i].toObject().get());
        // The cast gives null for an object that is not a sheet, and the comparison of the models
        // refuses a sheet of another workbook, whose position would mean nothing in this one.
        if (!other || other->sheet().model.get() != model_.get())
            fail("Argument " + std::to_string(i + 1) +
                 " of 'Add' must be a sheet of the workbook '" + app_->documentName(model_) + "'");
        // The argument's own index makes the difference between before and after: for the sheet at
        // position 2, Before (0) inserts at 2 and After (1) at 3. The first argument given wins,
        // so After is ignored when both are there.
        position = other->sheetIndex() + static_cast<int32_t>(i);
        break;
    }
    Session& s = app_->session();
    s.flush();
    auto [sheet, name] = s.run([&] {
        Reference<css::sheet::XSpreadsheetView> view = viewOf(model_);
        if (position < 0)
            position = Reference<css::sheet::XCellRangeAddressable>(view->getActiveSheet(),
                                                                    UNO_QUERY_THROW)
                           ->getRangeAddress()
                           .Sheet;
        Reference<css::sheet::XSpreadsheets> sheets =
            Reference<css::sheet::XSpreadsheetDocument>(model_, UNO_QUERY_THROW)->getSheets();
        std::string name;
        // Starts one above the number of sheets and goes on until a name is free: with three
        // sheets it tries Hoja4, then Hoja5 if that one is taken. Sheets deleted or renamed
        // earlier are why the first try can fail.
        for (int n =
                 Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount() + 1;
             ; ++n) {
            name = "Hoja" + std::to_string(n);
            if (!sheets->hasByName(toUno(name))) break;
        }
        sheets->insertNewByName(toUno(name), static_cast<sal_Int16>(position));
        // The insertion returns nothing, so the new sheet is fetched by its name.
        Reference<css::sheet::XSpreadsheet> added(sheets->getByName(toUno(name)), UNO_QUERY_THROW);
        view->setActiveSheet(added);
        return std::make_pair(added, name);
    });
    return Variant(makeRef<WorksheetObject>(app_, SheetRef{model_, sheet}, name));
}

// --- Windows --------------------------------------------------------------------------------

const automation::MemberTable<WindowsObject>& WindowsObject::table() {
    using W = WindowsObject;
    static const automation::MemberTable<WindowsObject> t{
        {.name = "Item", .get = &W::itemMember, .getArgs = automation::kAnyArgs},
        {.name = "Count", .get = &W::count},
    };
    return t;
}

// Treats each listed document as one window with the document's title as its caption, so
// Windows(n) and Workbooks(n) mean the same document.
Variant WindowsObject::item(Application& app, Args args) {
    std::vector<Reference<css::frame::XModel>> all = app.documents();
    auto byCaption = [&](std::string_view caption) {
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(app.documentName(all[i]), caption)) return static_cast<int>(i);
        return -1;
    };
    int i = itemIndex(args, "Windows", static_cast<int>(all.size()), byCaption, "window");
    return Variant(makeRef<WindowObject>(AppRef(&app), all[i]));
}

Variant WindowsObject::itemMember(Args args, std::string_view) {
    return item(*app_, args);
}

Variant WindowsObject::count(Args, std::string_view) {
    return Variant(static_cast<int32_t>(app_->documents().size()));
}

// --- Window ---------------------------------------------------------------------------------

const automation::MemberTable<WindowObject>& WindowObject::table() {
    using W = WindowObject;
    static const automation::MemberTable<WindowObject> t{
        {.name = "Caption", .get = &W::caption},
        {.name = "Activate", .call = &W::activate},
        {.name = "ScrollRow",
         .get = &W::state<&WindowState::scrollRow>,
         .put = &W::setState<&WindowState::scrollRow>},
        {.name = "ScrollColumn",
         .get = &W::state<&WindowState::scrollCol>,
         .put = &W::setState<&WindowState::scrollCol>},
        {.name = "SplitRow",
         .get = &W::state<&WindowState::splitRow>,
         .put = &W::setState<&WindowState::splitRow>},
        {.name = "SplitColumn",
         .get = &W::state<&WindowState::splitCol>,
         .put = &W::setState<&WindowState::splitCol>},
        {.name = "FreezePanes", .get = &W::freezePanes, .put = &W::setFreezePanes},
    };
    return t;
}

Variant WindowObject::caption(Args, std::string_view) {
    return Variant(app_->documentName(model_));
}

Variant WindowObject::activate(Args, std::string_view) {
    app_->activate(model_);
    return Variant();
}

// One function for four members: the pointer to a field of WindowState given as template argument
// says which one is read.
template <int32_t WindowState::*field>
Variant WindowObject::state(Args, std::string_view) {
    return Variant(app_->session().windowState(model_).*field);
}

template <int32_t WindowState::*field>
void WindowObject::setState(Args args, std::string_view member) {
    // A reference into the session, so what is set through one window object is seen by any other
    // of the same document.
    WindowState& s = app_->session().windowState(model_);
    const bool scroll = field == &WindowState::scrollRow || field == &WindowState::scrollCol;
    const bool rows = field == &WindowState::scrollRow || field == &WindowState::splitRow;
    // Scroll positions are rows or columns counted from 1, whereas a split is a number of them,
    // with 0 for no split.
    const int32_t low = scroll ? 1 : 0;
    // A split has to leave at least one row or column below or beside it: scrolled to row 1,
    // SplitRow may be at most 1048575, and scrolled to row 10, 1048566.
    const int32_t high = rows ? (scroll ? kMaxRows : kMaxRows - s.scrollRow)
                              : (scroll ? kMaxCols : kMaxCols - s.scrollCol);
    int32_t value = automation::intArg(args, 0, member);
    if (value < low || value > high)
        fail(std::string(member) + " must be between " + std::to_string(low) + " and " +
             std::to_string(high) + ", not " + std::to_string(value));
    s.*field = value;
    // Only scrolling goes to Calc at once. A split is kept in the state and takes effect when
    // setFreezePanes() reads it.
    if (scroll) applyScroll();
}

// Sends both the row and the column, whichever was changed, and moves from counting from 1 to
// Calc's counting from 0.
void WindowObject::applyScroll() {
    const WindowState s = app_->session().windowState(model_);
    app_->session().run([&] {
        Reference<css::sheet::XViewPane> pane(controllerOf(model_), UNO_QUERY_THROW);
        pane->setFirstVisibleRow(s.scrollRow - 1);
        pane->setFirstVisibleColumn(s.scrollCol - 1);
    });
}

// Calc's answer, or what was set here: a hidden (headless) view keeps no frozen panes.
Variant WindowObject::freezePanes(Args, std::string_view) {
    const bool frozen = app_->session().windowState(model_).frozen;
    return app_->session().run([&] {
        Reference<css::sheet::XViewFreezable> view(controllerOf(model_), UNO_QUERY_THROW);
        return Variant(view->hasFrozenPanes() != 0 || frozen);
    });
}

// Freezing keeps the rows above and the columns left of the split in place; without a split,
// the split goes above and left of the active cell.
void WindowObject::setFreezePanes(Args args, std::string_view member) {
    const bool freeze = automation::boolArg(args, 0, member);
    WindowState& s = app_->session().windowState(model_);
    app_->session().flush();
    s.frozen = freeze;
    app_->session().run([&] {
        Reference<css::frame::XController> controller = controllerOf(model_);
        Reference<css::sheet::XViewFreezable> view(controller, UNO_QUERY_THROW);
        // Position 0, 0 lifts the freeze. The split kept in the state is not cleared, so freezing
        // again uses the same one.
        if (!freeze) return view->freezeAtPosition(0, 0);
        // Only when both are 0. With just SplitRow set, the columns stay unfrozen and the active
        // cell is not looked at.
        if (s.splitRow == 0 && s.splitCol == 0) {
            Reference<css::view::XSelectionSupplier> selection(controller, UNO_QUERY_THROW);
            Reference<css::sheet::XCellRangeAddressable> cells(selection->getSelection(),
                                                               UNO_QUERY);
            if (cells.is()) {
                css::table::CellRangeAddress a = cells->getRangeAddress();
                // Counts the rows from the first visible one down to the cell: with C5 active and
                // the view at row 1, 4 + 1 - 1 = 4 rows are frozen; with the view at row 3, 2. A
                // cell above the visible part would give a negative number, hence the 0. The
                // result is stored, so SplitRow and SplitColumn read back what was frozen.
                s.splitRow = std::max(0, a.StartRow + 1 - s.scrollRow);
                s.splitCol = std::max(0, a.StartColumn + 1 - s.scrollCol);
            }
        }
        // Takes the columns first and then the rows, the other way round from the addresses used
        // elsewhere here.
        view->freezeAtPosition(s.splitCol, s.splitRow);
    });
}

}  // namespace calc
