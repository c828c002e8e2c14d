#include "application.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <vector>

#include "automation/registry.h"
#include "automation/translation.h"
#include "range_object.h"
#include "started_calc.h"
#include "surface/binding.h"
#include "surface/rules.h"
#include "window_object.h"
#include "windows_object.h"
#include "workbook_object.h"
#include "workbooks_object.h"
#include "worksheets_object.h"

namespace calc {

namespace {
// How long a started Calc whose connection broke is given to be done dying (its pipe closes
// before it can be reaped; under load that takes a while).
constexpr int kLostGraceMs = 5000;
}  // namespace

using automation::makeRef;
using css::uno::Any;

const automation::MemberTable<Application>& Application::table() {
    using A = Application;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<Application>>({
            {.name = "Name", .get = &A::name},
            {.name = "Visible", .get = &A::visible, .put = &A::setVisible},
            {.name = "DisplayAlerts", .get = &A::displayAlerts, .put = &A::setDisplayAlerts},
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
    static const automation::MemberTable<Application> t =
        surface::bind<decltype(methods)>(surface::kApplication);
    return t;
}

Application::Application(std::shared_ptr<Session> session, std::unique_ptr<StartedCalc> started)
    : TableObject(table()), session_(std::move(session)), started_(std::move(started)) {
    canShow_ = started_ ? started_->canShow() : anyWindowShown();
    visible_ = !started_ && canShow_;
    // A Calc this provider started is the running instance while it is held. When it dies it is
    // reaped and what it left removed as soon as a call hears of it.
    if (started_) {
        session_->setLostHandler([this] {
            if (!started_) return;
            const bool dying = session_->closedByCalc() && !dyingWaited_;
            dyingWaited_ = dyingWaited_ || dying;
            started_->alive(dying ? kLostGraceMs : 0);
        });
        automation::registerActiveObject(kProgId, this);
        registered_ = true;
    }
}

Application::~Application() {
    session_->setLostHandler({});
    if (registered_) automation::revokeActiveObject(kProgId, this);
    registered_ = false;
    // Nobody refers to a Calc started here any more: one nobody can see is ended, one shown to
    // the user is left to the user (when it still runs: a dead one is cleaned up).
    if (running_ && started_ && !visible_) {
        try {
            quit();
        } catch (...) {
        }
    }
    if (started_ && visible_ && running_) started_->leaveRunning();
}

// Whether the attached Calc shows a window: a headless one, or one whose windows are all
// hidden, cannot show the documents it is given.
bool Application::anyWindowShown() {
    try {
        return session_->run([&] {
            Reference<css::frame::XFramesSupplier> supplier(session_->desktop(), UNO_QUERY_THROW);
            Reference<css::container::XIndexAccess> frames(supplier->getFrames(), UNO_QUERY_THROW);
            for (sal_Int32 i = 0, n = frames->getCount(); i < n; ++i) {
                Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
                if (!frame.is()) continue;
                Reference<css::awt::XWindow2> window(frame->getContainerWindow(), UNO_QUERY);
                if (window.is() && window->isVisible()) return true;
            }
            return false;
        });
    } catch (const automation::AutomationError&) {
        return false;
    }
}

void Application::checkAvailable() {
    if (!running_) surface::disconnected(endReason_);
    session_->checkConnected();
}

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
        for (const auto& model : models) session_->watch(model);
        return models;
    });
}

Reference<css::frame::XModel> Application::activeDocument() {
    return session_->run([&] {
        Reference<css::lang::XComponent> current = session_->desktop()->getCurrentComponent();
        if (current.is()) {
            Reference<css::frame::XModel> model(current, UNO_QUERY);
            if (!Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is()) {
                Reference<css::frame::XTitle> t{current, UNO_QUERY};
                if (!t.is())
                    fail(EXCELDATOS_TR(
                        "calc", "The document in front in LibreOffice is not a spreadsheet"));
                fail(automation::arg(EXCELDATOS_TR("calc",
                                                   "The document in front in LibreOffice "
                                                   "('%1') is not a spreadsheet"),
                                     {fromUno(t->getTitle())}));
            }
            session_->watch(model);
            return model;
        }
        std::vector<Reference<css::frame::XModel>> all = documents();
        return all.empty() ? Reference<css::frame::XModel>() : all.back();
    });
}

Reference<css::frame::XModel> Application::addDocument() {
    session_->flush();
    return session_->run(
        [&] {
            Sequence<css::beans::PropertyValue> args;
            // A document is shown when Calc is, and never by a Calc that cannot show it.
            if (!visible_) {
                const css::beans::PropertyValue hidden = property("Hidden", Any(true));
                args = Sequence<css::beans::PropertyValue>(&hidden, 1);
            }
            Reference<css::lang::XComponent> doc = session_->desktop()->loadComponentFromURL(
                "private:factory/scalc", "_blank", 0, args);
            Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
            if (sheetsInNewWorkbook_ > 0) setSheetCount(model, sheetsInNewWorkbook_);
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
        if (top.is() && visible_) top->toFront();
    });
}

std::string Application::documentName(const Reference<css::frame::XModel>& model) {
    return session_->run(
        [&] { return fromUno(Reference<css::frame::XTitle>(model, UNO_QUERY_THROW)->getTitle()); });
}

int Application::findDocument(std::string_view name) {
    std::vector<Reference<css::frame::XModel>> all = documents();
    for (size_t i = 0; i < all.size(); ++i)
        if (sameName(documentName(all[i]), name)) return static_cast<int>(i);
    return -1;
}

Variant Application::workbook(const Reference<css::frame::XModel>& model) {
    return Variant(makeRef<WorkbookObject>(AppRef(this), model));
}

Variant Application::name(Args, std::string_view) {
    return Variant("Excel");
}

Variant Application::visible(Args, std::string_view) {
    return Variant(visible_);
}

void Application::setVisible(Args args, std::string_view member) {
    const bool on = automation::boolArg(args, 0, member);
    if (!canShow_) return;  // a headless Calc would abort showing a window
    session_->flush();
    visible_ = on;
    std::vector<Reference<css::frame::XModel>> all = documents();
    session_->run([&] {
        for (const auto& model : all)
            controllerOf(model)->getFrame()->getContainerWindow()->setVisible(on);
    });
}

// What was set here, else what Calc's options give a new document.
Variant Application::sheetsInNewWorkbook(Args, std::string_view) {
    if (sheetsInNewWorkbook_ > 0) return Variant(sheetsInNewWorkbook_);
    return session_->run([&] {
        Reference<css::lang::XMultiServiceFactory> provider =
            css::configuration::theDefaultProvider::get(session_->context());
        const Any path(
            property("nodepath", Any(OUString("/org.openoffice.Office.Calc/Defaults/Sheet"))));
        Reference<css::container::XNameAccess> node(
            provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess",
                                                  Sequence<Any>(&path, 1)),
            UNO_QUERY_THROW);
        sal_Int16 count = 1;
        node->getByName("SheetCount") >>= count;
        return Variant(static_cast<int32_t>(count));
    });
}

void Application::setSheetsInNewWorkbook(Args args, std::string_view member) {
    sheetsInNewWorkbook_ = surface::checkSheetsInNewWorkbook(automation::intArg(args, 0, member));
}

// Sheets named as a new workbook names them are added at the end, or the last ones removed.
void Application::setSheetCount(const Reference<css::frame::XModel>& model, int32_t count) {
    Reference<css::sheet::XSpreadsheets> sheets =
        Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets();
    Reference<css::container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
    for (sal_Int32 n = index->getCount(); n > count; --n)
        sheets->removeByName(
            Reference<css::container::XNamed>(index->getByIndex(n - 1), UNO_QUERY_THROW)
                ->getName());
    for (int32_t n = index->getCount() + 1; index->getCount() < count; ++n)
        if (!sheets->hasByName(toUno(surface::sheetName(n))))
            sheets->insertNewByName(toUno(surface::sheetName(n)),
                                    static_cast<sal_Int16>(index->getCount()));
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
// Takes no reference to itself: the destructor calls it.
bool Application::quit() {
    if (!running_) return true;
    std::string pendingError;
    try {
        session_->flush();
    } catch (const automation::AutomationError& e) {
        pendingError = e.what();
    }
    if (started_ && displayAlerts_ && visible_ && unsavedWork() && started_->leaveRunning()) {
        // The user sees documents with changes: Calc is left to the user, who saves or discards
        // them, rather than closed with them.
        started_.reset();
        end(EXCELDATOS_TR("calc", "LibreOffice Calc was left to the user with unsaved documents"));
        return true;
    }
    if (started_) {
        try {
            session_->run([&] {
                for (const auto& model : documents())
                    if (Reference<css::util::XModifiable> m{model, UNO_QUERY}; m.is())
                        m->setModified(false);
                session_->desktop()->terminate();
            });
        } catch (const automation::AutomationError&) {
            // Ended or not answering: the process is ended below all the same.
        }
        end(EXCELDATOS_TR("calc", "LibreOffice Calc was closed with Quit"));
        started_->end(10000);
        started_.reset();
    } else {
        end(EXCELDATOS_TR("calc", "the connection to LibreOffice Calc was let go with Quit"));
    }
    return true;
}

// A started Calc's connection goes with it. An attached Calc's connection ends with the last
// application object of this process using it: a new connection to the same Calc while proxies
// of the old one live would be handed those dead proxies.
bool Application::unsavedWork() {
    try {
        for (const auto& model : documents())
            if (session_->run([&] {
                    return Reference<css::util::XModifiable>(model, UNO_QUERY_THROW)->isModified();
                }))
                return true;
    } catch (const automation::AutomationError&) {
    }
    return false;
}

void Application::end(const std::string& reason) {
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
        Reference<css::sheet::XCellRangeAddressable> cells(selection->getSelection(), UNO_QUERY);
        if (cells.is()) {
            css::table::CellRangeAddress a = cells->getRangeAddress();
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

Variant Application::sheets(Args args, std::string_view member) {
    Reference<css::frame::XModel> model = activeDocument();
    if (!model.is()) return nothing();
    if (args.count == 0) return Variant(makeRef<WorksheetsObject>(AppRef(this), model));
    return WorksheetsObject::item(AppRef(this), model, args, member);
}

}  // namespace calc
