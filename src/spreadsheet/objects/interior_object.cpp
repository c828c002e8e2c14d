/*
 * Reads and writes a fill as a palette index kept in the cell style. Reads take the style of the
 * block's first cell, while a write goes through CellRef::set and so reaches the whole block.
 */
#include "objects/interior_object.h"

#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<InteriorObject>& InteriorObject::table() {
    using I = InteriorObject;
    // A captureless lambda, because bind receives just its type through decltype and has to get
    // the list from that.
    constexpr auto methods = [] {
        return std::to_array<surface::Method<InteriorObject>>({
            {.name = "ColorIndex", .get = &I::colorIndex, .put = &I::setColorIndex},
            {.name = "Color", .get = &I::color},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kInterior, methods());
    static const automation::MemberTable<InteriorObject> t =
        surface::bind<decltype(methods)>(surface::kInterior);
    return t;
}

Variant InteriorObject::colorIndex(Args, std::string_view) {
    int fill = cell_.style().fillColorIndex;
    // A stored 0 means no fill; callers get kNone for it.
    return Variant(fill ? fill : surface::kNone);
}

void InteriorObject::setColorIndex(Args args, std::string_view member) {
    int32_t index = surface::checkColorIndex(automation::intArg(args, 0, member));
    cell_.set(StyleProp::Fill, static_cast<uint32_t>(index));
}

Variant InteriorObject::color(Args, std::string_view) {
    int fill = cell_.style().fillColorIndex;
    // A cell without a fill reads as white, 0xFFFFFF.
    return Variant(static_cast<int32_t>(fill ? surface::paletteColor(fill) : 0xFFFFFF));
}

}  // namespace spreadsheet
