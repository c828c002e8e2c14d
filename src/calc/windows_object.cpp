#include "windows_object.h"

#include <vector>

#include "application.h"
#include "automation/translation.h"
#include "surface/binding.h"
#include "window_object.h"

namespace calc {

using automation::makeRef;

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

Variant WindowsObject::item(Application& app, Args args) {
    std::vector<Reference<css::frame::XModel>> all = app.documents();
    auto byCaption = [&](std::string_view caption) {
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(app.documentName(all[i]), caption)) return static_cast<int>(i);
        return -1;
    };
    int i = itemIndex(args, "Windows", static_cast<int>(all.size()), byCaption,
                      EXCELDATOS_TR_NOOP("surface", "window"));
    return Variant(makeRef<WindowObject>(AppRef(&app), all[i]));
}

Variant WindowsObject::itemMember(Args args, std::string_view) {
    return item(*app_, args);
}

Variant WindowsObject::count(Args, std::string_view) {
    return Variant(static_cast<int32_t>(app_->documents().size()));
}

}  // namespace calc
