/*
 * Implements the collection of open workbooks on top of the application's own list. Item turns its
 * argument into a position with indexArg, fetches that book and wraps it through item; Add wraps a
 * fresh book the same way. Each call makes a new wrapper, so two reads of one book give two
 * objects over the same Workbook.
 */
#include "objects/workbooks_object.h"

#include "automation/translation.h"
#include "objects/workbook_object.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WorkbooksObject>& WorkbooksObject::table() {
    using W = WorkbooksObject;
    // bind receives this list through the lambda's type alone, so the entries must be compile-time
    // constants.
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorkbooksObject>>({
            {.name = "Item", .get = &W::itemMember, .call = &W::itemMember},
            {.name = "Count", .get = &W::count, .call = &W::count},
            {.name = "Add", .call = &W::add},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorkbooks, methods());
    static const automation::MemberTable<WorkbooksObject> t =
        surface::bind<decltype(methods)>(surface::kWorkbooks);
    return t;
}

Variant WorkbooksObject::item(const automation::Ref<Application>& app, Workbook& book) {
    return Variant(automation::makeRef<WorkbookObject>(app, book));
}

// Gives the position counted from 0, as Application::workbook takes it. Names are compared with
// sameName, and the first match wins.
int WorkbooksObject::indexArg(Application& app, Args args, std::string_view member) {
    auto byName = [&app](std::string_view name) {
        for (int i = 0; i < app.workbookCount(); ++i)
            if (sameName(app.workbook(i).name(), name)) return i;
        return -1;
    };
    return itemIndex(args, member, app.workbookCount(), byName,
                     EXCELDATOS_TR_NOOP("surface", "workbook"));
}

Variant WorkbooksObject::itemMember(Args args, std::string_view member) {
    return item(app_, app_->workbook(indexArg(*app_, args, member)));
}

Variant WorkbooksObject::count(Args, std::string_view) {
    return Variant(app_->workbookCount());
}

Variant WorkbooksObject::add(Args, std::string_view) {
    return item(app_, app_->addWorkbook());
}

}  // namespace spreadsheet
