#include "objects/interior_object.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
using automation::Variant;

const automation::MemberTable& InteriorObject::table() {
    static const automation::MemberTable t{"ColorIndex", "Color"};
    return t;
}

Variant InteriorObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    cell_.check();
    int fill = cell_.style().fillColorIndex;
    if (kind == InvokeKind::Get) {
        automation::expectArgs(args, 0, 0, member);
        if (id == Color) return Variant(static_cast<int32_t>(fill ? paletteColor(fill) : 0xFFFFFF));
        return Variant(fill ? fill : kNone);
    }
    if (kind != InvokeKind::Put || id == Color) automation::unsupported(kind, member);
    int32_t index = codeArg(args, member);
    if (index == kNone || index == kAutomatic)
        index = 0;
    else if (index < 1 || index > 56)
        fail("ColorIndex takes 1 to 56 or -4142 (none), not " + std::to_string(index));
    cell_.set(StyleProp::Fill, static_cast<uint32_t>(index));
    return Variant();
}

}  // namespace spreadsheet
