/*
 * Serves a workbook window's scrolling, split and frozen panes from the WindowState of the active
 * sheet. Setters copy that state, alter the copy and hand it to change(), which writes it back and
 * marks the workbook changed only if something differs. Values are checked on the way into the
 * copy, so the sheet's state is not edited piecemeal.
 */
#include "objects/window_object.h"

#include <algorithm>

#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WindowObject>& WindowObject::table() {
    using W = WindowObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WindowObject>>({
            {.name = "Caption", .get = &W::caption},
            {.name = "Activate", .call = &W::activate},
            {.name = "ScrollRow",
             .get = &W::state<&WindowState::scrollRow>,
             .put = &W::setScrollRow},
            {.name = "ScrollColumn",
             .get = &W::state<&WindowState::scrollCol>,
             .put = &W::setScrollColumn},
            {.name = "SplitRow", .get = &W::state<&WindowState::splitRow>, .put = &W::setSplitRow},
            {.name = "SplitColumn",
             .get = &W::state<&WindowState::splitCol>,
             .put = &W::setSplitColumn},
            {.name = "FreezePanes", .get = &W::freezePanes, .put = &W::setFreezePanes},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWindow, methods());
    static const automation::MemberTable<WindowObject> t =
        surface::bind<decltype(methods)>(surface::kWindow);
    return t;
}

Variant WindowObject::caption(Args, std::string_view) {
    return Variant(book_.name());
}

Variant WindowObject::activate(Args, std::string_view) {
    app_->activate(book_);
    return Variant();
}

// The field is a template argument, so the four scroll and split members share this one reader.
template <int32_t WindowState::*field>
Variant WindowObject::state(Args, std::string_view) {
    return Variant(sheet().window().*field);
}

void WindowObject::change(const WindowState& state) {
    // Setting a value the window already has ends here and does not mark the workbook as changed.
    if (state == sheet().window()) return;
    sheet().window() = state;
    book_.markChanged();
}

namespace {
int32_t checked(int32_t value, int32_t low, int32_t high, const char* what) {
    surface::checkBetween(value, low, high, what);
    return value;
}
}  // namespace

void WindowObject::setScrollRow(Args args, std::string_view member) {
    WindowState s = sheet().window();
    s.scrollRow = checked(automation::intArg(args, 0, member), 1, kMaxRows, "ScrollRow");
    change(s);
}

void WindowObject::setScrollColumn(Args args, std::string_view member) {
    WindowState s = sheet().window();
    s.scrollCol = checked(automation::intArg(args, 0, member), 1, kMaxCols, "ScrollColumn");
    change(s);
}

void WindowObject::setSplitRow(Args args, std::string_view member) {
    WindowState s = sheet().window();
    // The first row under the split is scrollRow + splitRow; the limit keeps it on the sheet. With
    // scrollRow 5, the largest split is kMaxRows - 5, and 0 means no split.
    s.splitRow =
        checked(automation::intArg(args, 0, member), 0, kMaxRows - s.scrollRow, "SplitRow");
    change(s);
}

void WindowObject::setSplitColumn(Args args, std::string_view member) {
    WindowState s = sheet().window();
    s.splitCol =
        checked(automation::intArg(args, 0, member), 0, kMaxCols - s.scrollCol, "SplitColumn");
    change(s);
}

Variant WindowObject::freezePanes(Args, std::string_view) {
    return Variant(sheet().window().frozen);
}

// Freezing keeps the rows above and the columns left of the split in place; without a split, the
// split goes above and left of the active cell, counted from the first visible row and column.
void WindowObject::setFreezePanes(Args args, std::string_view member) {
    bool freeze = automation::boolArg(args, 0, member);
    WindowState s = sheet().window();
    if (freeze && !s.frozen && s.splitRow == 0 && s.splitCol == 0) {
        // With row 2 at the top and the active cell in row 6, the split is 6 - 2 = 4, holding rows
        // 2 to 5. An active cell above the visible rows would give a negative count, which becomes
        // 0.
        s.splitRow = std::max(0, sheet().activeRow() - s.scrollRow);
        s.splitCol = std::max(0, sheet().activeCol() - s.scrollCol);
    }
    // Unfreezing clears just this flag. The split counts stay, so a later freeze uses them again
    // instead of the active cell.
    s.frozen = freeze;
    change(s);
}

}  // namespace spreadsheet
