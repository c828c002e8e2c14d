#include "objects/workbook_object.h"

#include "objects/worksheets_object.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& WorkbookObject::table() {
    static const automation::MemberTable t{"Name",   "ActiveSheet", "Worksheets",
                                           "Sheets", "SaveAs",      "Saved",
                                           "Close",  "Activate",    "FullName"};
    return t;
}

Variant WorkbookObject::sheets(Args args, std::string_view member) {
    if (args.count == 0) return Variant(automation::makeRef<WorksheetsObject>(app_, book_));
    return WorksheetsObject::item(app_, book_, WorksheetsObject::indexArg(book_, args, member));
}

Variant WorkbookObject::close(Args args) {
    automation::expectArgs(args, 0, 3, "Close");
    std::optional<bool> saveChanges;
    if (args.count >= 1 && !isMissing(args[0])) saveChanges = automation::boolArg(args, 0, "Close");
    if (args.count >= 2 && !isMissing(args[1]) && saveChanges.value_or(false)) {
        app_->saveAs(book_, automation::stringArg(args, 1, "Close"));
        saveChanges = false;
    }
    app_->closeWorkbook(book_, saveChanges, app_->displayAlerts());
    return Variant();
}

Variant WorkbookObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    app_->checkBook(book_);
    switch (id) {
        case SaveAs:
            if (kind != InvokeKind::Call) automation::unsupported(kind, member);
            automation::expectArgs(args, 1, 12, member);
            app_->saveAs(book_, automation::stringArg(args, 0, member));
            return Variant();
        case Close:
            if (kind != InvokeKind::Call) automation::unsupported(kind, member);
            return close(args);
        case Activate:
            if (kind != InvokeKind::Call) automation::unsupported(kind, member);
            automation::expectArgs(args, 0, 0, member);
            app_->activate(book_);
            return Variant();
        case Saved:
            if (kind == InvokeKind::Put) {
                book_.setSaved(flagArg(args, member));
                return Variant();
            }
            break;
        default:
            break;
    }
    expectGet(kind, member);
    if (id == Worksheets || id == Sheets) return sheets(args, member);
    automation::expectArgs(args, 0, 0, member);
    switch (id) {
        case ActiveSheet:
            return WorksheetsObject::item(app_, book_, book_.activeSheet());
        case Saved:
            return Variant(book_.saved());
        case FullName:
            return Variant(book_.path().empty() ? book_.name() : book_.path());
        default:
            return Variant(book_.name());
    }
}

}  // namespace spreadsheet
