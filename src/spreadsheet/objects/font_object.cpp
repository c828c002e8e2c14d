#include "objects/font_object.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

namespace {

// The classic system colours, 0x00BBGGRR, by index; 0xFFFFFFFF where there is none.
constexpr uint32_t kSystemColors[] = {
    0xC8D0D4, 0xA56E3A,   0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF,   0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080,   0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xFFFFFFFF, 0x800000, 0xF0CAA6, 0xC0C0C0,
};

}  // namespace

const automation::MemberTable<FontObject>& FontObject::table() {
    using F = FontObject;
    static const automation::MemberTable<FontObject> t{
        {.name = "Name", .get = &F::name, .put = &F::setName},
        {.name = "Size", .get = &F::size, .put = &F::setSize},
        {.name = "Bold", .get = &F::flag<&FontStyle::bold>, .put = &F::setFlag<StyleProp::Bold>},
        {.name = "Italic",
         .get = &F::flag<&FontStyle::italic>,
         .put = &F::setFlag<StyleProp::Italic>},
        {.name = "Underline",
         .get = &F::flag<&FontStyle::underline>,
         .put = &F::setFlag<StyleProp::Underline>},
        {.name = "Strikethrough",
         .get = &F::flag<&FontStyle::strikeOut>,
         .put = &F::setFlag<StyleProp::StrikeOut>},
        {.name = "Color", .get = &F::color, .put = &F::setColor},
    };
    return t;
}

uint32_t FontObject::resolveColor(const Variant& value) {
    if (value.type() == automation::VarType::Integer)
        return colorCode(static_cast<uint32_t>(value.asInt()));
    double d = value.toDouble();
    if (d != std::floor(d) || d < INT32_MIN || d > UINT32_MAX)
        fail("'" + value.toString() + "' is not a colour");
    return colorCode(static_cast<uint32_t>(static_cast<int64_t>(d)));
}

// A colour 0x00BBGGRR as it is, a system colour reference as the colour it stands for.
uint32_t FontObject::colorCode(uint32_t v) {
    if (v <= 0xFFFFFF) return v;
    uint32_t index = v - 0x80000000u;
    if (v >= 0x80000000u && index < std::size(kSystemColors) && kSystemColors[index] != 0xFFFFFFFF)
        return kSystemColors[index];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    fail(std::string("The value ") + hex + " (hexadecimal) is not a colour");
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

void FontObject::setFace(const std::string& name) {
    if (name.empty() || name.size() > 255) [[unlikely]]
        fail("'" + name + "' is not a font name");
    cell_.set(StyleProp::FontName, cell_.book->styles().fontNameId(name));
}

Variant FontObject::size(Args, std::string_view) {
    return Variant(cell_.style().font.size);
}

void FontObject::setSize(Args args, std::string_view member) {
    double size = automation::doubleArg(args, 0, member);
    if (!(size >= 1 && size <= 409))
        fail("A font size must be between 1 and 409 points, not " + args[0].toString());
    cell_.set(StyleProp::FontSize, StyleTable::sizeCode(size));
}

template <bool FontStyle::*field>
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
    if (v.type() == automation::VarType::Integer && static_cast<uint32_t>(v.asInt()) <= 0xFFFFFF)
        [[likely]]
        return cell_.set(StyleProp::FontColor, static_cast<uint32_t>(v.asInt()));
    cell_.set(StyleProp::FontColor, resolveColor(v));
}

}  // namespace spreadsheet
