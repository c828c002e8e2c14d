/*
 * Maps a workbook's automation members onto the Workbook and its Application. Simple properties
 * come from the workbook, saving, closing and activating go through the application, and sheets
 * are handed out by WorksheetsObject.
 */
#include "objects/workbook_object.h"

#include "objects/worksheets_object.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WorkbookObject>& WorkbookObject::table() {
    using W = WorkbookObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorkbookObject>>({
            {.name = "Name", .get = &W::name},
            {.name = "ActiveSheet", .get = &W::activeSheet},
            {.name = "Worksheets", .get = &W::sheets},
            {.name = "Sheets", .get = &W::sheets},
            {.name = "SaveAs", .call = &W::saveAs},
            {.name = "Saved", .get = &W::saved, .put = &W::setSaved},
            {.name = "Close", .call = &W::close},
            {.name = "Activate", .call = &W::activate},
            {.name = "FullName", .get = &W::fullName},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorkbook, methods());
    static const automation::MemberTable<WorkbookObject> t =
        surface::bind<decltype(methods)>(surface::kWorkbook);
    return t;
}

Variant WorkbookObject::sheets(Args args, std::string_view member) {
    // Without an argument the caller gets the collection; with one, the sheet itself, without a
    // collection object in between.
    if (args.count == 0) return Variant(automation::makeRef<WorksheetsObject>(app_, book_));
    return WorksheetsObject::item(app_, book_, WorksheetsObject::indexArg(book_, args, member));
}

Variant WorkbookObject::close(Args args, std::string_view member) {
    // Stays empty when the argument is omitted, which closeWorkbook can tell apart from an
    // explicit false.
    std::optional<bool> saveChanges;
    if (args.count >= 1 && !isMissing(args[0])) saveChanges = automation::boolArg(args, 0, member);
    // A file name counts only together with a true first argument; otherwise it is ignored.
    if (args.count >= 2 && !isMissing(args[1]) && saveChanges.value_or(false)) {
        app_->saveAs(book_, automation::stringArg(args, 1, member));
        // The workbook has just been saved under the given name, so closing must not save it a
        // second time.
        saveChanges = false;
    }
    app_->closeWorkbook(book_, saveChanges, app_->displayAlerts());
    return Variant();
}

Variant WorkbookObject::name(Args, std::string_view) {
    return Variant(book_.name());
}

Variant WorkbookObject::activeSheet(Args, std::string_view) {
    return WorksheetsObject::item(app_, book_, book_.activeSheet());
}

Variant WorkbookObject::saveAs(Args args, std::string_view member) {
    app_->saveAs(book_, automation::stringArg(args, 0, member));
    return Variant();
}

Variant WorkbookObject::saved(Args, std::string_view) {
    return Variant(book_.saved());
}

void WorkbookObject::setSaved(Args args, std::string_view member) {
    book_.setSaved(automation::boolArg(args, 0, member));
}

Variant WorkbookObject::activate(Args, std::string_view) {
    app_->activate(book_);
    return Variant();
}

Variant WorkbookObject::fullName(Args, std::string_view) {
    // A workbook with an empty path answers with its name instead.
    return Variant(book_.path().empty() ? book_.name() : book_.path());
}

}  // namespace spreadsheet
