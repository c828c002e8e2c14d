/*
 * Carries out the script members of a worksheet: cell access, ranges, whole columns and rows,
 * naming, activation and the filter switch. Reads of Cells go through lendCell, which moves one
 * shared RangeObject, and fall back to newCell when that is not possible. Writes to Cells go
 * straight to the workbook. Range, Columns and Rows turn their arguments into row and column
 * bounds and hand them to RangeObject::block.
 */
#include "objects/worksheet_object.h"

#include <algorithm>

#include "automation/translation.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

// Select and Activate are bound to the same method. Cells has three entries: get returns a counted
// Variant, put stores a value, and lend gives a bare pointer.
const automation::MemberTable<WorksheetObject>& WorksheetObject::table() {
    using W = WorksheetObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorksheetObject>>({
            {.name = "Name", .get = &W::name, .put = &W::rename},
            {.name = "Cells", .get = &W::cells, .put = &W::setCell, .lend = &W::lendCell},
            {.name = "Activate", .call = &W::activate},
            {.name = "Select", .call = &W::activate},
            {.name = "Index", .get = &W::index},
            {.name = "Range", .get = &W::range},
            {.name = "Columns", .get = &W::columns},
            {.name = "Rows", .get = &W::rows},
            {.name = "AutoFilterMode", .get = &W::autoFilterMode, .put = &W::setAutoFilterMode},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorksheet, methods());
    static const automation::MemberTable<WorksheetObject> t =
        surface::bind<decltype(methods)>(surface::kWorksheet);
    return t;
}

Variant WorksheetObject::name(Args, std::string_view) {
    return Variant(sheet_.name());
}

void WorksheetObject::rename(Args args, std::string_view member) {
    book_.renameSheet(sheet_, automation::stringArg(args, 0, member));
}

// One cell object serves the chains of an export, moved from cell to cell while nobody else
// holds it; moving it takes no call.
Variant WorksheetObject::cells(Args args, std::string_view member) {
    if (lendCell(args, member)) [[likely]]
        return Variant(range_);
    return newCell(args, member);
}

// The fast path: two plain integers inside the sheet and a cell object that only range_ holds. Any
// other case returns null without an error, so that newCell can convert the arguments and report
// what is wrong. The pointer carries no count of its own, and a later Cells read may move the
// object it points to. Both arguments must be present, since they are read without looking at
// args.count.
automation::Object* WorksheetObject::lendCell(Args args, std::string_view) {
    const Variant& row = args[0];
    const Variant& col = args[1];
    if (row.type() == automation::VarType::Integer && col.type() == automation::VarType::Integer &&
        isCell(row.asInt(), col.asInt()) && range_ && range_->refCount() == 1) [[likely]] {
        range_->moveTo(row.asInt(), col.asInt());
        return range_.get();
    }
    return nullptr;
}

// Converts and checks the arguments before touching range_, so a bad index leaves the shared cell
// where it was. If somebody still holds the old object, range_ gets a new one and the old one
// stays on its own cell for its holder.
Variant WorksheetObject::newCell(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    if (range_ && range_->refCount() == 1)
        range_->moveTo(row, col);
    else
        range_ = automation::makeRef<RangeObject>(CellRef{app_, &book_, &sheet_, row, col});
    return Variant(range_);
}

// The value is the third argument, after row and column. No RangeObject takes part, so a write
// never moves the shared cell.
void WorksheetObject::setCell(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    book_.setValue(sheet_, row, col, args[2]);
}

// Activate and Select: the sheet becomes the active sheet of the active workbook.
Variant WorksheetObject::activate(Args, std::string_view) {
    book_.setActiveSheet(book_.indexOf(sheet_));
    app_->activate(book_);
    return Variant();
}

// Scripts count sheets from 1 and the workbook from 0. The number is looked up on each call,
// because it can change when sheets are added.
Variant WorksheetObject::index(Args, std::string_view) {
    return Variant(book_.indexOf(sheet_) + 1);
}

// Accepts a RangeObject or an address text. A range is compared by its Sheet pointer, so one from
// another sheet is refused even if the address would fit here.
CellRef WorksheetObject::areaArg(const Args& args, size_t i, std::string_view member) const {
    const Variant& v = args[i];
    CellRef ref = origin();
    if (v.type() == automation::VarType::Object) {
        auto* other = dynamic_cast<RangeObject*>(v.toObject().get());
        if (!other || other->cell().sheet != &sheet_) surface::rangeOfAnotherSheet(member);
        return other->cell();
    }
    std::string text = automation::stringArg(args, i, member);
    int32_t r1, c1, r2, c2;
    if (!parseArea(text, r1, c1, r2, c2)) surface::notACellAddress(text);
    // Turns inclusive corners into a start and a size: C12:F62 gives row 12, column 3, 62 - 12 + 1
    // = 51 rows and 6 - 3 + 1 = 4 columns.
    ref.row = r1;
    ref.col = c1;
    ref.rows = r2 - r1 + 1;
    ref.cols = c2 - c1 + 1;
    return ref;
}

// Range("C12:F62"), Range("C:F"), or Range(cell1, cell2): the block that spans both.
Variant WorksheetObject::range(Args args, std::string_view member) {
    CellRef a = areaArg(args, 0, member);
    if (args.count == 1) return RangeObject::block(a, a.row, a.col, a.lastRow(), a.lastCol());
    CellRef b = areaArg(args, 1, member);
    // The corners may come in any order: Range("D5", "B2") takes the minima 2 and 2 and the maxima
    // 5 and 4, which is B2:D5.
    return RangeObject::block(a, std::min(a.row, b.row), std::min(a.col, b.col),
                              std::max(a.lastRow(), b.lastRow()),
                              std::max(a.lastCol(), b.lastCol()));
}

// Columns(3), Columns("C"), Columns("C:F"); without an argument, all of them.
Variant WorksheetObject::columns(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    if (args.count == 0)
        return RangeObject::block(origin(), 1, 1, kMaxRows, kMaxCols, Kind::Columns);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        // A single letter is doubled into an area, "C" into "C:C", so one parser serves both
        // forms.
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t r1, r2;
        // The area must run from row 1 to the last row. "C1:F9" parses as well but ends at row 9,
        // so it is refused as not being whole columns.
        if (!parseArea(text, r1, first, r2, last) || r1 != 1 || r2 != kMaxRows)
            surface::notColumns(args[0].asString());
    } else {
        first = last = automation::intArg(args, 0, member);
        if (first < 1 || first > kMaxCols)
            fail(automation::arg(
                EXCELDATOS_TR("surface", "Column %1 is outside the worksheet (1 to 16384)"),
                {std::to_string(first)}));
    }
    return RangeObject::block(origin(), 1, first, kMaxRows, last, Kind::Columns);
}

// Rows(3), Rows("3:5"); without an argument, all of them.
Variant WorksheetObject::rows(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    if (args.count == 0) return RangeObject::block(origin(), 1, 1, kMaxRows, kMaxCols, Kind::Rows);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        // The same doubling as in columns: "3" becomes "3:3", and the area must then reach from
        // column 1 to the last one.
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t c1, c2;
        if (!parseArea(text, first, c1, last, c2) || c1 != 1 || c2 != kMaxCols)
            surface::notRows(args[0].asString());
    } else {
        first = last = automation::intArg(args, 0, member);
        if (first < 1 || first > kMaxRows)
            fail(automation::arg(
                EXCELDATOS_TR("surface", "Row %1 is outside the worksheet (1 to 1048576)"),
                {std::to_string(first)}));
    }
    return RangeObject::block(origin(), first, 1, last, kMaxCols, Kind::Rows);
}

Variant WorksheetObject::autoFilterMode(Args, std::string_view) {
    return Variant(sheet_.autoFilter().has_value());
}

// Writing False removes the filter; a filter is put on with a range's AutoFilter.
void WorksheetObject::setAutoFilterMode(Args args, std::string_view member) {
    if (automation::boolArg(args, 0, member)) surface::autoFilterModeOnlyOff();
    // Without a filter there is nothing to remove, and returning here keeps the workbook from
    // being marked as changed.
    if (!sheet_.autoFilter()) return;
    sheet_.setAutoFilter(std::nullopt);
    book_.markChanged();
}

}  // namespace spreadsheet
