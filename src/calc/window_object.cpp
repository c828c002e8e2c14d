#include "window_object.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XViewFreezable.hpp>
#include <com/sun/star/sheet/XViewPane.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>

#include "surface/binding.h"

namespace calc {

const automation::MemberTable<WindowObject>& WindowObject::table() {
    using W = WindowObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WindowObject>>({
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
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWindow, methods());
    static const automation::MemberTable<WindowObject> t =
        surface::bind<decltype(methods)>(surface::kWindow);
    return t;
}

Variant WindowObject::caption(Args, std::string_view) {
    return Variant(app_->documentName(model_));
}

Variant WindowObject::activate(Args, std::string_view) {
    app_->activate(model_);
    return Variant();
}

template <int32_t WindowState::*field>
Variant WindowObject::state(Args, std::string_view) {
    return Variant(app_->session().windowState(model_).*field);
}

template <int32_t WindowState::*field>
void WindowObject::setState(Args args, std::string_view member) {
    WindowState& s = app_->session().windowState(model_);
    const bool scroll = field == &WindowState::scrollRow || field == &WindowState::scrollCol;
    const bool rows = field == &WindowState::scrollRow || field == &WindowState::splitRow;
    const int32_t low = scroll ? 1 : 0;
    const int32_t high = rows ? (scroll ? kMaxRows : kMaxRows - s.scrollRow)
                              : (scroll ? kMaxCols : kMaxCols - s.scrollCol);
    int32_t value = automation::intArg(args, 0, member);
    surface::checkBetween(value, low, high, member);
    s.*field = value;
    if (scroll) applyScroll();
}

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
        if (!freeze) return view->freezeAtPosition(0, 0);
        if (s.splitRow == 0 && s.splitCol == 0) {
            Reference<css::view::XSelectionSupplier> selection(controller, UNO_QUERY_THROW);
            Reference<css::sheet::XCellRangeAddressable> cells(selection->getSelection(),
                                                               UNO_QUERY);
            if (cells.is()) {
                css::table::CellRangeAddress a = cells->getRangeAddress();
                s.splitRow = std::max(0, a.StartRow + 1 - s.scrollRow);
                s.splitCol = std::max(0, a.StartColumn + 1 - s.scrollCol);
            }
        }
        view->freezeAtPosition(s.splitCol, s.splitRow);
    });
}

}  // namespace calc
