#include "objects/windows_object.h"

#include "objects/window_object.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& WindowsObject::table() {
    static const automation::MemberTable t{"Item", "Count"};
    return t;
}

Variant WindowsObject::item(const automation::Ref<Application>& app, Args args) {
    auto byCaption = [&app](std::string_view caption) {
        for (int i = 0; i < app->workbookCount(); ++i)
            if (sameName(app->workbook(i).name(), caption)) return i;
        return -1;
    };
    int index = itemIndex(args, "Windows", app->workbookCount(), byCaption, "window");
    return Variant(automation::makeRef<WindowObject>(app, app->workbook(index)));
}

Variant WindowsObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    app_->checkRunning();
    expectGet(kind, member);
    if (id == Count) {
        automation::expectArgs(args, 0, 0, member);
        return Variant(app_->workbookCount());
    }
    return item(app_, args);
}

}  // namespace spreadsheet
