/*
 * Exposes the font of one cell to automation callers: name, size, four on/off attributes and
 * colour. Getters read the font from the cell's current style, while setters convert and check the
 * argument, encode it as the 32-bit value StyleProp expects and hand it to the cell reference. The
 * member table ties each name to its pair.
 */
#include "objects/font_object.h"

#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

const automation::MemberTable<FontObject>& FontObject::table() {
    using F = FontObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<FontObject>>({
            {.name = "Name", .get = &F::name, .put = &F::setName},
            {.name = "Size", .get = &F::size, .put = &F::setSize},
            {.name = "Bold",
             .get = &F::flag<&writers::FontStyle::bold>,
             .put = &F::setFlag<StyleProp::Bold>},
            {.name = "Italic",
             .get = &F::flag<&writers::FontStyle::italic>,
             .put = &F::setFlag<StyleProp::Italic>},
            {.name = "Underline",
             .get = &F::flag<&writers::FontStyle::underline>,
             .put = &F::setFlag<StyleProp::Underline>},
            {.name = "Strikethrough",
             .get = &F::flag<&writers::FontStyle::strikeOut>,
             .put = &F::setFlag<StyleProp::StrikeOut>},
            {.name = "Color", .get = &F::color, .put = &F::setColor},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kFont, methods());
    // Built once, on the first call, and shared by every font object.
    static const automation::MemberTable<FontObject> t =
        surface::bind<decltype(methods)>(surface::kFont);
    return t;
}

Variant FontObject::name(Args, std::string_view) {
    return Variant(cell_.style().font.name);
}

void FontObject::setName(Args args, std::string_view member) {
    // A text argument is read in place; anything else is converted.
    if (args[0].isString()) [[likely]]
        return setFace(args[0].asString());
    setFace(automation::stringArg(args, 0, member));
}

// The style property holds an id, not text, so the name is first entered in the font names of the
// cell's own workbook; the id means nothing in another workbook. Checking comes first, before the
// name can be added there.
void FontObject::setFace(const std::string& name) {
    surface::checkFontName(name);
    cell_.set(StyleProp::FontName, cell_.book->styles().fontNameId(name));
}

Variant FontObject::size(Args, std::string_view) {
    return Variant(cell_.style().font.size);
}

void FontObject::setSize(Args args, std::string_view member) {
    double size = automation::doubleArg(args, 0, member);
    surface::checkFontSize(size, args[0]);
    // The size is narrowed to a float and its bits become the value: 11 points is stored as
    // 0x41300000.
    cell_.set(StyleProp::FontSize, StyleTable::sizeCode(size));
}

template <bool writers::FontStyle::*field>
Variant FontObject::flag(Args, std::string_view) {
    return Variant(cell_.style().font.*field);
}

template <StyleProp prop>
void FontObject::setFlag(Args args, std::string_view member) {
    cell_.set(prop, automation::boolArg(args, 0, member));
}

Variant FontObject::color(Args, std::string_view) {
    return Variant(static_cast<int32_t>(cell_.style().font.color));
}

void FontObject::setColor(Args args, std::string_view) {
    const Variant& v = args[0];
    // An integer is a colour or a system colour reference, read without a conversion.
    if (v.type() == automation::VarType::Integer) [[likely]] {
        // Going unsigned lets one comparison catch both large and negative numbers: 255 is stored
        // as it is, while -1 becomes 0xFFFFFFFF and goes through colorCode.
        const auto code = static_cast<uint32_t>(v.asInt());
        return cell_.set(StyleProp::FontColor, code <= 0xFFFFFF ? code : surface::colorCode(code));
    }
    cell_.set(StyleProp::FontColor, surface::colorCode(v));
}

}  // namespace spreadsheet
