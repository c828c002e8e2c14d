#include "objects/worksheet_object.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& WorksheetObject::table() {
    static const automation::MemberTable t{"Name", "Cells", "Activate", "Select", "Index"};
    return t;
}

Variant WorksheetObject::cells(InvokeKind kind, Args args) {
    if (kind == InvokeKind::Call) automation::unsupported(kind, "Cells");
    automation::expectArgs(args, kind == InvokeKind::Put ? 3 : 2, kind == InvokeKind::Put ? 3 : 2,
                           "Cells");
    int32_t row = automation::intArg(args, 0, "Cells");
    int32_t col = automation::intArg(args, 1, "Cells");
    checkCell(row, col);
    if (kind == InvokeKind::Put) {
        book_.setValue(sheet_, row, col, args[2]);
        return Variant();
    }
    // One cell object serves the chains of an export, moved from cell to cell while nobody
    // else holds it.
    if (range_ && range_->refCount() == 1)
        range_->moveTo(row, col);
    else
        range_ = automation::makeRef<RangeObject>(CellRef{app_, &book_, &sheet_, row, col});
    return Variant(range_);
}

Variant WorksheetObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    app_->checkBook(book_);
    switch (id) {
        case Cells:
            return cells(kind, args);
        case Name:
            if (kind == InvokeKind::Put) {
                automation::expectArgs(args, 1, 1, member);
                book_.renameSheet(sheet_, automation::stringArg(args, 0, member));
                return Variant();
            }
            expectGet(kind, member);
            automation::expectArgs(args, 0, 0, member);
            return Variant(sheet_.name());
        case Index:
            expectGet(kind, member);
            automation::expectArgs(args, 0, 0, member);
            return Variant(book_.indexOf(sheet_) + 1);
        default:
            if (kind != InvokeKind::Call) automation::unsupported(kind, member);
            automation::expectArgs(args, 0, 1, member);
            book_.setActiveSheet(book_.indexOf(sheet_));
            app_->activate(book_);
            return Variant();
    }
}

}  // namespace spreadsheet
