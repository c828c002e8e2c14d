#include "objects/range_object.h"

#include "cell_format.h"
#include "objects/border_object.h"
#include "objects/interior_object.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::makeRef;
using automation::Variant;

const automation::MemberTable& RangeObject::table() {
    static const automation::MemberTable t{"Value",   "Row",    "Column",   "Font",    "Interior",
                                           "Borders", "Select", "Activate", "Address", "Text"};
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

Variant RangeObject::font() {
    // The export sets six font properties per cell, each through its own chain: keep one font
    // object and move it instead of allocating one per call.
    if (font_ && font_->refCount() == 1)
        font_->moveTo(cell_.row, cell_.col);
    else
        font_ = makeRef<FontObject>(cell_);
    return Variant(font_);
}

Variant RangeObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    cell_.check();
    if (id == Value && kind == InvokeKind::Put) {
        automation::expectArgs(args, 1, 1, member);
        cell_.book->setValue(*cell_.sheet, cell_.row, cell_.col, args[0]);
        return Variant();
    }
    if (id == Select || id == Activate) {
        if (kind != InvokeKind::Call) automation::unsupported(kind, member);
        automation::expectArgs(args, 0, 0, member);
        cell_.sheet->setActiveCell(cell_.row, cell_.col);
        cell_.book->notify();
        return Variant(true);
    }
    expectGet(kind, member);
    if (id == Borders) {
        Edge edge = BorderObject::edgeOf(codeArg(args, member));
        return Variant(makeRef<BorderObject>(cell_, edge));
    }
    automation::expectArgs(args, 0, 0, member);
    switch (id) {
        case Row:
            return Variant(cell_.row);
        case Column:
            return Variant(cell_.col);
        case Font:
            return font();
        case Interior:
            return Variant(makeRef<InteriorObject>(cell_));
        case Address:
            return Variant(cellAddress(cell_.row, cell_.col, true));
        case Text:
            return Variant(
                formatCell(cell_.sheet->cells().view(cell_.row, cell_.col), cell_.style()));
        default:
            return valueOf(cell_.sheet->cells().view(cell_.row, cell_.col));
    }
}

}  // namespace spreadsheet
