#include "objects/window_object.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WindowObject>& WindowObject::table() {
    using W = WindowObject;
    static const automation::MemberTable<WindowObject> t{
        {.name = "Caption", .get = &W::caption},
        {.name = "Activate", .call = &W::activate},
    };
    return t;
}

Variant WindowObject::caption(Args, std::string_view) {
    return Variant(book_.name());
}

Variant WindowObject::activate(Args, std::string_view) {
    app_->activate(book_);
    return Variant();
}

}  // namespace spreadsheet
