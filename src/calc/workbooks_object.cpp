/*
 * Implements the collection of open workbooks on top of the application object. A member table
 * binds Item, Count and Add to handlers, and each handler asks the application for its documents
 * anew, so nothing is cached here between calls.
 */
#include "workbooks_object.h"

#include <vector>

#include "application.h"
#include "automation/translation.h"
#include "surface/binding.h"

namespace calc {

const automation::MemberTable<WorkbooksObject>& WorkbooksObject::table() {
    using W = WorkbooksObject;
    // A lambda without captures, so that its type alone can be handed to bind as a template
    // argument.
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

Variant WorkbooksObject::item(Application& app, Args args, std::string_view member) {
    // One list serves the count, the name search and the final access, so the index found stays
    // valid for it.
    std::vector<Reference<css::frame::XModel>> all = app.documents();
    auto byName = [&](std::string_view name) {
        // The first document with a matching name wins; -1 says that none has it.
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(app.documentName(all[i]), name)) return static_cast<int>(i);
        return -1;
    };
    return app.workbook(all[itemIndex(args, member, static_cast<int>(all.size()), byName,
                                      EXCELDATOS_TR_NOOP("surface", "workbook"))]);
}

Variant WorkbooksObject::itemMember(Args args, std::string_view member) {
    return item(*app_, args, member);
}

Variant WorkbooksObject::count(Args, std::string_view) {
    return Variant(static_cast<int32_t>(app_->documents().size()));
}

Variant WorkbooksObject::add(Args, std::string_view) {
    return app_->workbook(app_->addDocument());
}

}  // namespace calc
