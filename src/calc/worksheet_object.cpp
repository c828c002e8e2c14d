/*
 * Implements one worksheet of a Calc document: its name, position, cells, ranges, whole columns
 * and rows, and its filter. The member table routes each call to a handler; those that need Calc
 * at once do so inside session().run(), while cell values go to queueValue. Because of that queue,
 * the filter handlers flush the session before they look at the sheet. Ranges of every form are
 * first reduced to 1-based corner numbers and then built by RangeObject::block. The object keeps
 * the last name and the last cell object between calls.
 */
#include "worksheet_object.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>

#include <algorithm>

#include "automation/translation.h"
#include "range_object.h"
#include "surface/binding.h"

namespace calc {

using automation::makeRef;
using css::uno::Any;

const automation::MemberTable<WorksheetObject>& WorksheetObject::table() {
    using W = WorksheetObject;
    constexpr auto methods = [] {
        // Activate and Select share one handler, so a change to activate() changes both.
        return std::to_array<surface::Method<WorksheetObject>>({
            {.name = "Name", .get = &W::name, .put = &W::rename},
            {.name = "Cells", .get = &W::cells, .put = &W::setCell},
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

WorksheetObject::~WorksheetObject() = default;

// The position counts from 0 and is asked of Calc at each call, since sheets may be moved, added
// or removed in between.
int32_t WorksheetObject::sheetIndex() {
    return app_->session().run([&] {
        return static_cast<int32_t>(
            Reference<css::sheet::XCellRangeAddressable>(sheet_.sheet, UNO_QUERY_THROW)
                ->getRangeAddress()
                .Sheet);
    });
}

// The name is read from Calc at most once a second: the export reads it right after it has
// been read or written here.
Variant WorksheetObject::name(Args, std::string_view) {
    // Within that second a rename made in Calc itself goes unnoticed and the old name is returned.
    if (std::chrono::steady_clock::now() - nameRead_ > std::chrono::seconds(1)) {
        name_ = app_->session().run([&] {
            return fromUno(
                Reference<css::container::XNamed>(sheet_.sheet, UNO_QUERY_THROW)->getName());
        });
        // Set only after the read has succeeded: when it throws, the old time stays and the next
        // call tries again.
        nameRead_ = std::chrono::steady_clock::now();
    }
    return Variant(name_);
}

// Compares the wanted name with the current one, checks its form, then looks for a clash with the
// other sheets before setting it. The cached name is updated last, so a refused name never gets
// into it.
void WorksheetObject::rename(Args args, std::string_view member) {
    const std::string name = automation::stringArg(args, 0, member);
    Session& s = app_->session();
    s.run([&] {
        Reference<css::container::XNamed> named(sheet_.sheet, UNO_QUERY_THROW);
        const std::string current = fromUno(named->getName());
        // Leaves the lambda only: the cache below is still refreshed. A sheet keeps its present
        // name without having it checked.
        if (current == name) return;
        checkSheetName(name);
        Reference<css::sheet::XSpreadsheetDocument> doc(sheet_.model, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0, count = sheets->getCount(); i < count; ++i) {
            Reference<css::container::XNamed> other(sheets->getByIndex(i), UNO_QUERY_THROW);
            const std::string otherName = fromUno(other->getName());
            // The sheet's own entry is skipped by its exact current name. Otherwise a new name
            // that sameName() equates with the old one would be refused as a duplicate of itself.
            if (otherName != current && sameName(otherName, name))
                surface::sheetExists(name, app_->documentName(sheet_.model));
        }
        named->setName(toUno(name));
    });
    name_ = name;
    nameRead_ = std::chrono::steady_clock::now();
}

// The cell object of an export's chains is moved from cell to cell: no call reaches Calc.
Variant WorksheetObject::cells(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    // A count of 1 means that only cell_ refers to the object. If a caller still holds Cells(1, 1)
    // when Cells(2, 1) is asked for, the count is 2 and a new object is made; moving the old one
    // would shift the caller's cell to row 2.
    if (cell_ && cell_->refCount() == 1)
        cell_->moveTo(row, col);
    else
        cell_ = makeRef<RangeObject>(app_, CellArea{sheet_, row, col});
    return Variant(cell_);
}

void WorksheetObject::setCell(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    // The value follows the row and column as the third argument. It goes to queueValue, so code
    // that depends on it being in the sheet has to flush the session first.
    queueValue(*app_, sheet_, row, col, args[2]);
}

Variant WorksheetObject::activate(Args, std::string_view) {
    // The document comes first, then the sheet within that document's own view. The query below
    // throws when the model has no controller or the controller is no spreadsheet view.
    app_->activate(sheet_.model);
    app_->session().run([&] {
        Reference<css::sheet::XSpreadsheetView>(sheet_.model->getCurrentController(),
                                                UNO_QUERY_THROW)
            ->setActiveSheet(sheet_.sheet);
    });
    return Variant();
}

Variant WorksheetObject::index(Args, std::string_view) {
    // Calc counts sheets from 0, Index from 1: the first sheet gives 0 + 1 = 1.
    return Variant(sheetIndex() + 1);
}

// Turns argument i, a range object or an address text, into corner numbers. A range object must
// lie on this very sheet, because only its numbers are kept and they would otherwise be applied to
// the wrong sheet.
WorksheetObject::Area WorksheetObject::areaArg(const Args& args, size_t i,
                                               std::string_view member) {
    const Variant& v = args[i];
    if (v.type() == automation::VarType::Object) {
        auto* other = dynamic_cast<RangeObject*>(v.toObject().get());
        // An object that is no range at all leaves other null and gets the same error as a range
        // of another sheet.
        if (!other || other->area().sheet.sheet.get() != sheet_.sheet.get())
            surface::rangeOfAnotherSheet(member);
        const CellArea& a = other->area();
        return Area{a.row, a.col, a.lastRow(), a.lastCol()};
    }
    std::string text = automation::stringArg(args, i, member);
    Area a{};
    if (!parseArea(text, a.r1, a.c1, a.r2, a.c2)) surface::notACellAddress(text);
    return a;
}

Variant WorksheetObject::range(Args args, std::string_view member) {
    Area a = areaArg(args, 0, member);
    if (args.count == 2) {
        Area b = areaArg(args, 1, member);
        // Two arguments give the smallest rectangle around both, in whatever order they come. For
        // "C5" and "A2" the corners are (5, 3) and (2, 1), so the result runs from row 2, column 1
        // to row 5, column 3, which is A2:C5.
        a = Area{std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2),
                 std::max(a.c2, b.c2)};
    }
    return RangeObject::block(app_, CellArea{sheet_}, a.r1, a.c1, a.r2, a.c2);
}

Variant WorksheetObject::columns(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    const CellArea origin{sheet_};
    // Without an argument the block covers the whole sheet, still marked as columns by its kind.
    if (args.count == 0)
        return RangeObject::block(app_, origin, 1, 1, kMaxRows, kMaxCols, Kind::Columns);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        // A single column is written as a range of itself, "C" becoming "C:C", so that one parser
        // handles both forms.
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t r1, r2;
        // The text must span all rows. An address such as "B2:D5" parses as well, but starts at
        // row 2 and is refused here instead of being widened to whole columns.
        if (!parseArea(text, r1, first, r2, last) || r1 != 1 || r2 != kMaxRows)
            surface::notColumns(args[0].asString());
    } else {
        first = last = automation::intArg(args, 0, member);
        // A number names one column, so first and last are equal and one check is enough. The
        // limit in the message is plain text and has to agree with kMaxCols.
        if (first < 1 || first > kMaxCols)
            fail(automation::arg(
                EXCELDATOS_TR("surface", "Column %1 is outside the worksheet (1 to 16384)"),
                {std::to_string(first)}));
    }
    return RangeObject::block(app_, origin, 1, first, kMaxRows, last, Kind::Columns);
}

Variant WorksheetObject::rows(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    const CellArea origin{sheet_};
    if (args.count == 0)
        return RangeObject::block(app_, origin, 1, 1, kMaxRows, kMaxCols, Kind::Rows);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        // As with columns, a single row is doubled: "5" becomes "5:5", giving first and last 5.
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t c1, c2;
        // The text must span all columns, so a cell address like "A5" is refused: it ends at
        // column 1.
        if (!parseArea(text, first, c1, last, c2) || c1 != 1 || c2 != kMaxCols)
            surface::notRows(args[0].asString());
    } else {
        first = last = automation::intArg(args, 0, member);
        // The range check applies to a number only; text has passed the parser above. The limit in
        // the message has to agree with kMaxRows.
        if (first < 1 || first > kMaxRows)
            fail(automation::arg(
                EXCELDATOS_TR("surface", "Row %1 is outside the worksheet (1 to 1048576)"),
                {std::to_string(first)}));
    }
    return RangeObject::block(app_, origin, first, 1, last, kMaxCols, Kind::Rows);
}

Variant WorksheetObject::autoFilterMode(Args, std::string_view) {
    const int32_t index = sheetIndex();
    // Flushed before the filter is looked up, so that it is read from a sheet holding the values
    // queued so far.
    app_->session().flush();
    return app_->session().run([&] { return Variant(filtered(filterOf(sheet_, index))); });
}

void WorksheetObject::setAutoFilterMode(Args args, std::string_view member) {
    // Only False can be assigned: True is turned down before the session is used.
    if (automation::boolArg(args, 0, member)) surface::autoFilterModeOnlyOff();
    const int32_t index = sheetIndex();
    app_->session().flush();
    app_->session().run([&] {
        Reference<css::beans::XPropertySet> filter = filterOf(sheet_, index);
        // The property is written only when a filter is on, so switching off twice changes nothing
        // the second time.
        if (filtered(filter)) filter->setPropertyValue("AutoFilter", Any(false));
    });
}

}  // namespace calc
