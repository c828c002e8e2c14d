#include "objects/worksheet_object.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<WorksheetObject>& WorksheetObject::table() {
    using W = WorksheetObject;
    static const automation::MemberTable<WorksheetObject> t{
        {.name = "Name", .get = &W::name, .put = &W::rename},
        {.name = "Cells",
         .get = &W::cells,
         .getArgs = {2, 2},
         .put = &W::setCell,
         .putArgs = {3, 3}},
        {.name = "Activate", .call = &W::activate, .callArgs = {0, 1}},
        {.name = "Select", .call = &W::activate, .callArgs = {0, 1}},
        {.name = "Index", .get = &W::index},
    };
    return t;
}

Variant WorksheetObject::name(Args, std::string_view) {
    return Variant(sheet_.name());
}

void WorksheetObject::rename(Args args, std::string_view member) {
    book_.renameSheet(sheet_, automation::stringArg(args, 0, member));
}

Variant WorksheetObject::cells(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    // One cell object serves the chains of an export, moved from cell to cell while nobody
    // else holds it.
    if (range_ && range_->refCount() == 1)
        range_->moveTo(row, col);
    else
        range_ = automation::makeRef<RangeObject>(CellRef{app_, &book_, &sheet_, row, col});
    return Variant(range_);
}

void WorksheetObject::setCell(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    book_.setValue(sheet_, row, col, args[2]);
}

// Activate and Select: the sheet becomes the active sheet of the active workbook.
Variant WorksheetObject::activate(Args, std::string_view) {
    book_.setActiveSheet(book_.indexOf(sheet_));
    app_->activate(book_);
    return Variant();
}

Variant WorksheetObject::index(Args, std::string_view) {
    return Variant(book_.indexOf(sheet_) + 1);
}

}  // namespace spreadsheet
