/*
 * Finds windows by number or caption and counts them. There is no stored list of windows: both
 * answers come from the application's open workbooks, and a new WindowObject is made for each
 * lookup.
 */
#include "objects/windows_object.h"

#include "automation/translation.h"
#include "objects/window_object.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WindowsObject>& WindowsObject::table() {
    using W = WindowsObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WindowsObject>>({
            {.name = "Item", .get = &W::itemMember},
            {.name = "Count", .get = &W::count},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWindows, methods());
    static const automation::MemberTable<WindowsObject> t =
        surface::bind<decltype(methods)>(surface::kWindows);
    return t;
}

Variant WindowsObject::item(const automation::Ref<Application>& app, Args args) {
    // Captions are workbook names compared by sameName. The first match in workbook order wins,
    // and -1 reports that none fits.
    auto byCaption = [&app](std::string_view caption) {
        for (int i = 0; i < app->workbookCount(); ++i)
            if (sameName(app->workbook(i).name(), caption)) return i;
        return -1;
    };
    // The index is zero-based, like the one byCaption returns, and goes straight to workbook().
    int index = itemIndex(args, "Windows", app->workbookCount(), byCaption,
                          EXCELDATOS_TR_NOOP("surface", "window"));
    return Variant(automation::makeRef<WindowObject>(app, app->workbook(index)));
}

Variant WindowsObject::itemMember(Args args, std::string_view) {
    return item(app_, args);
}

Variant WindowsObject::count(Args, std::string_view) {
    return Variant(app_->workbookCount());
}

}  // namespace spreadsheet
