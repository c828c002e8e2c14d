#include "objects/workbooks_object.h"

#include "objects/workbook_object.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& WorkbooksObject::table() {
    static const automation::MemberTable t{"Item", "Count", "Add"};
    return t;
}

Variant WorkbooksObject::item(const automation::Ref<Application>& app, Workbook& book) {
    return Variant(automation::makeRef<WorkbookObject>(app, book));
}

int WorkbooksObject::indexArg(Application& app, Args args, std::string_view member) {
    auto byName = [&app](std::string_view name) {
        for (int i = 0; i < app.workbookCount(); ++i)
            if (sameName(app.workbook(i).name(), name)) return i;
        return -1;
    };
    return itemIndex(args, member, app.workbookCount(), byName, "workbook");
}

Variant WorkbooksObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    app_->checkRunning();
    if (id == Add) {
        if (kind != InvokeKind::Call) automation::unsupported(kind, member);
        automation::expectArgs(args, 0, 1, member);
        return item(app_, app_->addWorkbook());
    }
    if (kind == InvokeKind::Put) automation::unsupported(kind, member);
    if (id == Count) {
        automation::expectArgs(args, 0, 0, member);
        return Variant(app_->workbookCount());
    }
    return item(app_, app_->workbook(indexArg(*app_, args, member)));
}

}  // namespace spreadsheet
