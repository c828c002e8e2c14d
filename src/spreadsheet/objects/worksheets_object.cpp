/*
 * Implements the sheet collection of one workbook. Item resolves a number or name to a position
 * from 0 and wraps that sheet in a new WorksheetObject. Add works out a position, inserts a sheet
 * there and returns its wrapper.
 */
#include "objects/worksheets_object.h"

#include "automation/translation.h"
#include "objects/worksheet_object.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WorksheetsObject>& WorksheetsObject::table() {
    using W = WorksheetsObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorksheetsObject>>({
            {.name = "Item", .get = &W::itemMember, .call = &W::itemMember},
            {.name = "Count", .get = &W::count, .call = &W::count},
            {.name = "Add", .call = &W::add},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorksheets, methods());
    static const automation::MemberTable<WorksheetsObject> t =
        surface::bind<decltype(methods)>(surface::kWorksheets);
    return t;
}

Variant WorksheetsObject::item(const automation::Ref<Application>& app, Workbook& book, int index) {
    return Variant(automation::makeRef<WorksheetObject>(app, book, book.sheet(index)));
}

// The lookup by name is left to the workbook's findSheet, while the number is checked against the
// current sheet count.
int WorksheetsObject::indexArg(Workbook& book, Args args, std::string_view member) {
    return itemIndex(
        args, member, book.sheetCount(), [&book](std::string_view n) { return book.findSheet(n); },
        EXCELDATOS_TR_NOOP("surface", "sheet"));
}

Variant WorksheetsObject::add(Args args, std::string_view) {
    // Before (argument 1) or After (argument 2), a sheet of this workbook; neither: before the
    // active sheet.
    int position = book_.activeSheet();
    for (size_t i = 0; i < args.count; ++i) {
        // An argument left out still takes its place, so Add(, sheet) arrives here with After at i
        // = 1.
        if (isMissing(args[i])) continue;
        auto* other = dynamic_cast<WorksheetObject*>(args[i].toObject().get());
        if (!other || &other->book() != &book_) surface::notASheetOf(i + 1, book_.name());
        // The argument's position doubles as the offset. For a sheet at index 2, Before (i = 0)
        // gives 2 and After (i = 1) gives 3.
        position = book_.indexOf(other->sheet()) + static_cast<int>(i);
        // The first argument given decides; with both Before and After, After is not looked at.
        break;
    }
    book_.addSheet(position);
    return item(app_, book_, position);
}

Variant WorksheetsObject::itemMember(Args args, std::string_view member) {
    return item(app_, book_, indexArg(book_, args, member));
}

Variant WorksheetsObject::count(Args, std::string_view) {
    return Variant(book_.sheetCount());
}

}  // namespace spreadsheet
