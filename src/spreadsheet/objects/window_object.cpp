#include "objects/window_object.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& WindowObject::table() {
    static const automation::MemberTable t{"Caption", "Activate"};
    return t;
}

Variant WindowObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    app_->checkBook(book_);
    automation::expectArgs(args, 0, 0, member);
    if (id == Activate) {
        if (kind != InvokeKind::Call) automation::unsupported(kind, member);
        app_->activate(book_);
        return Variant();
    }
    expectGet(kind, member);
    return Variant(book_.name());
}

}  // namespace spreadsheet
