#include "objects/interior_object.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<InteriorObject>& InteriorObject::table() {
    using I = InteriorObject;
    static const automation::MemberTable<InteriorObject> t{
        {.name = "ColorIndex", .get = &I::colorIndex, .put = &I::setColorIndex},
        {.name = "Color", .get = &I::color},
    };
    return t;
}

Variant InteriorObject::colorIndex(Args, std::string_view) {
    int fill = cell_.style().fillColorIndex;
    return Variant(fill ? fill : kNone);
}

void InteriorObject::setColorIndex(Args args, std::string_view member) {
    int32_t index = automation::intArg(args, 0, member);
    if (index == kNone || index == kAutomatic)
        index = 0;
    else if (index < 1 || index > 56)
        fail("ColorIndex takes 1 to 56 or -4142 (none), not " + std::to_string(index));
    cell_.set(StyleProp::Fill, static_cast<uint32_t>(index));
}

Variant InteriorObject::color(Args, std::string_view) {
    int fill = cell_.style().fillColorIndex;
    return Variant(static_cast<int32_t>(fill ? paletteColor(fill) : 0xFFFFFF));
}

}  // namespace spreadsheet
