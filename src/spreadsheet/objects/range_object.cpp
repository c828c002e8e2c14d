#include "objects/range_object.h"

#include "cell_format.h"
#include "objects/border_object.h"
#include "objects/interior_object.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::makeRef;
using automation::Variant;

const automation::MemberTable<RangeObject>& RangeObject::table() {
    using R = RangeObject;
    static const automation::MemberTable<RangeObject> t{
        {.name = "Value", .get = &R::value, .put = &R::setValue},
        {.name = "Row", .get = &R::row},
        {.name = "Column", .get = &R::column},
        {.name = "Font", .get = &R::font},
        {.name = "Interior", .get = &R::interior},
        {.name = "Borders", .get = &R::borders, .getArgs = {1, 1}},
        {.name = "Select", .call = &R::select},
        {.name = "Activate", .call = &R::select},
        {.name = "Address", .get = &R::address},
        {.name = "Text", .get = &R::text},
    };
    return t;
}

Variant RangeObject::valueOf(const CellView& cell) {
    switch (cell.kind) {
        case CellKind::Number:
            return Variant(cell.number);
        case CellKind::Date:
            return Variant::date(cell.number);
        case CellKind::Boolean:
            return Variant(cell.boolean);
        case CellKind::Text:
            return Variant(std::string(cell.text));
        case CellKind::Empty:
            break;
    }
    return Variant();
}

Variant RangeObject::value(Args, std::string_view) {
    return valueOf(cell_.sheet->cells().view(cell_.row, cell_.col));
}

void RangeObject::setValue(Args args, std::string_view) {
    cell_.book->setValue(*cell_.sheet, cell_.row, cell_.col, args[0]);
}

Variant RangeObject::row(Args, std::string_view) {
    return Variant(cell_.row);
}

Variant RangeObject::column(Args, std::string_view) {
    return Variant(cell_.col);
}

Variant RangeObject::font(Args, std::string_view) {
    // The export sets six font properties per cell, each through its own chain: keep one font
    // object and move it instead of allocating one per call.
    if (font_ && font_->refCount() == 1)
        font_->moveTo(cell_.row, cell_.col);
    else
        font_ = makeRef<FontObject>(cell_);
    return Variant(font_);
}

Variant RangeObject::interior(Args, std::string_view) {
    return Variant(makeRef<InteriorObject>(cell_));
}

Variant RangeObject::borders(Args args, std::string_view member) {
    Edge edge = BorderObject::edgeOf(automation::intArg(args, 0, member));
    return Variant(makeRef<BorderObject>(cell_, edge));
}

// Select and Activate: the cell becomes the active cell of its sheet.
Variant RangeObject::select(Args, std::string_view) {
    cell_.sheet->setActiveCell(cell_.row, cell_.col);
    cell_.book->notify();
    return Variant(true);
}

Variant RangeObject::address(Args, std::string_view) {
    return Variant(cellAddress(cell_.row, cell_.col, true));
}

Variant RangeObject::text(Args, std::string_view) {
    return Variant(formatCell(cell_.sheet->cells().view(cell_.row, cell_.col), cell_.style()));
}

}  // namespace spreadsheet
