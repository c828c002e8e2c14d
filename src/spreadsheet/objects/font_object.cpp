#include "objects/font_object.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::DispId;
using automation::InvokeKind;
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

const automation::MemberTable& FontObject::table() {
    static const automation::MemberTable t{"Name",      "Size",          "Bold", "Italic",
                                           "Underline", "Strikethrough", "Color"};
    return t;
}

uint32_t FontObject::resolveColor(const Variant& value) {
    double d = value.toDouble();
    if (d != std::floor(d) || d < INT32_MIN || d > UINT32_MAX)
        fail("'" + value.toString() + "' is not a colour");
    auto v = static_cast<uint32_t>(static_cast<int64_t>(d));
    if (v <= 0xFFFFFF) return v;
    uint32_t index = v - 0x80000000u;
    if (v >= 0x80000000u && index < std::size(kSystemColors) && kSystemColors[index] != 0xFFFFFFFF)
        return kSystemColors[index];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    fail(std::string("The value ") + hex + " (hexadecimal) is not a colour");
}

Variant FontObject::get(DispId id) const {
    const FontStyle& f = cell_.style().font;
    switch (id) {
        case Name:
            return Variant(f.name);
        case Size:
            return Variant(f.size);
        case Bold:
            return Variant(f.bold);
        case Italic:
            return Variant(f.italic);
        case Underline:
            return Variant(f.underline);
        case Strikethrough:
            return Variant(f.strikeOut);
        default:
            return Variant(static_cast<int32_t>(f.color));
    }
}

Variant FontObject::invoke(DispId id, InvokeKind kind, Args args) {
    const std::string& member = table().name(id);
    cell_.check();
    if (kind == InvokeKind::Get) {
        automation::expectArgs(args, 0, 0, member);
        return get(id);
    }
    if (kind != InvokeKind::Put) automation::unsupported(kind, member);
    switch (id) {
        case Name: {
            automation::expectArgs(args, 1, 1, member);
            std::string name = automation::stringArg(args, 0, member);
            if (name.empty() || name.size() > 255) fail("'" + name + "' is not a font name");
            cell_.set(StyleProp::FontName, cell_.book->styles().fontNameId(name));
            break;
        }
        case Size: {
            automation::expectArgs(args, 1, 1, member);
            double size = automation::doubleArg(args, 0, member);
            if (!(size >= 1 && size <= 409))
                fail("A font size must be between 1 and 409 points, not " + args[0].toString());
            cell_.set(StyleProp::FontSize, StyleTable::sizeCode(size));
            break;
        }
        case Bold:
            cell_.set(StyleProp::Bold, flagArg(args, member));
            break;
        case Italic:
            cell_.set(StyleProp::Italic, flagArg(args, member));
            break;
        case Underline:
            cell_.set(StyleProp::Underline, flagArg(args, member));
            break;
        case Strikethrough:
            cell_.set(StyleProp::StrikeOut, flagArg(args, member));
            break;
        default:
            automation::expectArgs(args, 1, 1, member);
            cell_.set(StyleProp::FontColor, resolveColor(args[0]));
            break;
    }
    return Variant();
}

}  // namespace spreadsheet
