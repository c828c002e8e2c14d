#include "format_object.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>

namespace calc {

using css::uno::Any;

namespace {

// Puts on more cells than this are sent at once rather than queued cell by cell.
constexpr int64_t kQueuedCells = 65536;

// The default 56-colour palette, 0x00RRGGBB, by ColorIndex 1..56.
constexpr int32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};
constexpr int32_t kNone = -4142;
constexpr sal_Int32 kAutomaticColor = -1;  // Calc's COL_AUTO
constexpr int32_t kAutomatic = -4105;

// The classic system colours, 0x00BBGGRR, by index; 0xFFFFFFFF where there is none.
constexpr uint32_t kSystemColors[] = {
    0xC8D0D4, 0xA56E3A,   0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF,   0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080,   0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xFFFFFFFF, 0x800000, 0xF0CAA6, 0xC0C0C0,
};

// Automation colours are 0x00BBGGRR, Calc's 0x00RRGGBB.
int32_t swapRedBlue(uint32_t c) {
    return static_cast<int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

uint32_t colorCode(const Variant& value) {
    double d = value.toDouble();
    if (d != std::floor(d) || d < INT32_MIN || d > UINT32_MAX)
        fail("'" + value.toString() + "' is not a colour");
    uint32_t v = static_cast<uint32_t>(static_cast<int64_t>(d));
    if (v <= 0xFFFFFF) return v;
    uint32_t index = v - 0x80000000u;
    if (v >= 0x80000000u && index < std::size(kSystemColors) && kSystemColors[index] != 0xFFFFFFFF)
        return kSystemColors[index];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    fail(std::string("The value ") + hex + " (hexadecimal) is not a colour");
}

}  // namespace

FormatObject::FormatObject(AppRef app, CellArea area, Part part, int edge)
    : TableObject(table()),
      app_(std::move(app)),
      area_(std::move(area)),
      part_(part),
      edge_(edge) {}

std::string FormatObject::className() const {
    return part_ == Part::Font ? "Font" : part_ == Part::Interior ? "Interior" : "Border";
}

const automation::MemberTable<FormatObject>& FormatObject::table() {
    using F = FormatObject;
    static const automation::MemberTable<FormatObject> t{
        {.name = "Name", .get = &F::fontName, .put = &F::setFontName},
        {.name = "Size", .get = &F::size, .put = &F::setSize},
        {.name = "Bold", .get = &F::flag<Format::Bold>, .put = &F::setFlag<Format::Bold>},
        {.name = "Italic", .get = &F::flag<Format::Italic>, .put = &F::setFlag<Format::Italic>},
        {.name = "Underline",
         .get = &F::flag<Format::Underline>,
         .put = &F::setFlag<Format::Underline>},
        {.name = "Strikethrough",
         .get = &F::flag<Format::Strike>,
         .put = &F::setFlag<Format::Strike>},
        {.name = "Color", .get = &F::color, .put = &F::setColor},
        {.name = "ColorIndex", .get = &F::colorIndex, .put = &F::setColorIndex},
        {.name = "LineStyle", .get = &F::lineStyle, .put = &F::setLineStyle},
        {.name = "Weight", .get = &F::weight, .put = &F::setWeight},
    };
    return t;
}

void FormatObject::expect(Part part, std::string_view member) const {
    if (part != part_)
        throw automation::AutomationError(
            automation::ErrorCode::MemberNotFound,
            "The object '" + className() + "' has no member '" + std::string(member) + "'");
}

// Queued cell by cell like the values; a put on very many cells is sent at once.
void FormatObject::change(const std::function<void(Format&)>& edit) {
    Session& s = app_->session();
    if (area_.count() <= kQueuedCells) {
        SheetBuffer& buffer = s.sheetBuffer(area_.sheet.sheet, area_.sheet.model);
        for (int32_t r = area_.row; r <= area_.lastRow(); ++r)
            for (int32_t c = area_.col; c <= area_.lastCol(); ++c) edit(buffer.cell(r, c).format);
        return s.queued();
    }
    Format f;
    edit(f);
    s.flush();
    s.run([&] {
        Sequence<OUString> names;
        Sequence<Any> values;
        f.properties(names, values, 0, 0);
        Reference<css::beans::XMultiPropertySet>(area_.range(), UNO_QUERY_THROW)
            ->setPropertyValues(names, values);
    });
}

Any FormatObject::read(const char* property) {
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        return Reference<css::beans::XPropertySet>(
                   area_.sheet.sheet->getCellByPosition(area_.col - 1, area_.row - 1),
                   UNO_QUERY_THROW)
            ->getPropertyValue(OUString::createFromAscii(property));
    });
}

Variant FormatObject::fontName(Args, std::string_view member) {
    expect(Part::Font, member);
    OUString name;
    read("CharFontName") >>= name;
    return Variant(fromUno(name));
}

void FormatObject::setFontName(Args args, std::string_view member) {
    expect(Part::Font, member);
    std::string name = automation::stringArg(args, 0, member);
    if (name.empty() || name.size() > 255) fail("'" + name + "' is not a font name");
    change([&](Format& f) {
        f.set |= Format::FontName;
        f.fontName = name;
    });
}

Variant FormatObject::size(Args, std::string_view member) {
    expect(Part::Font, member);
    float height = 0;
    read("CharHeight") >>= height;
    return Variant(static_cast<double>(height));
}

void FormatObject::setSize(Args args, std::string_view member) {
    expect(Part::Font, member);
    double size = automation::doubleArg(args, 0, member);
    if (!(size >= 1 && size <= 409))
        fail("A font size must be between 1 and 409 points, not " + args[0].toString());
    change([&](Format& f) {
        f.set |= Format::Size;
        f.size = size;
    });
}

template <int bit>
Variant FormatObject::flag(Args, std::string_view member) {
    expect(Part::Font, member);
    if constexpr (bit == Format::Bold) {
        float weight = 0;
        read("CharWeight") >>= weight;
        return Variant(weight > css::awt::FontWeight::NORMAL);
    } else if constexpr (bit == Format::Italic) {
        css::awt::FontSlant slant = css::awt::FontSlant_NONE;
        read("CharPosture") >>= slant;
        return Variant(slant != css::awt::FontSlant_NONE);
    } else {
        sal_Int16 line = 0;
        read(bit == Format::Underline ? "CharUnderline" : "CharStrikeout") >>= line;
        return Variant(line != 0);
    }
}

template <int bit>
void FormatObject::setFlag(Args args, std::string_view member) {
    expect(Part::Font, member);
    const bool on = automation::boolArg(args, 0, member);
    change([&](Format& f) {
        f.set |= bit;
        if constexpr (bit == Format::Bold) f.bold = on;
        if constexpr (bit == Format::Italic) f.italic = on;
        if constexpr (bit == Format::Underline) f.underline = on;
        if constexpr (bit == Format::Strike) f.strike = on;
    });
}

Variant FormatObject::color(Args, std::string_view member) {
    if (part_ == Part::Border) expect(Part::Font, member);
    sal_Int32 rgb = 0;
    if (part_ == Part::Font) {
        read("CharColor") >>= rgb;
        return Variant(swapRedBlue(static_cast<uint32_t>(rgb < 0 ? 0 : rgb)));
    }
    read("CellBackColor") >>= rgb;
    return Variant(swapRedBlue(static_cast<uint32_t>(rgb < 0 ? 0xFFFFFF : rgb)));
}

void FormatObject::setColor(Args args, std::string_view member) {
    expect(Part::Font, member);
    const int32_t rgb = swapRedBlue(colorCode(args[0]));
    change([&](Format& f) {
        f.set |= Format::Color;
        // Black is the automatic colour, as the in-process spreadsheet saves it.
        f.color = rgb == 0 ? kAutomaticColor : rgb;
    });
}

Variant FormatObject::colorIndex(Args, std::string_view member) {
    expect(Part::Interior, member);
    sal_Int32 rgb = -1;
    read("CellBackColor") >>= rgb;
    if (rgb < 0) return Variant(kNone);
    for (int i = 0; i < 56; ++i)
        if (kPalette[i] == rgb) return Variant(i + 1);
    return Variant(kNone);
}

void FormatObject::setColorIndex(Args args, std::string_view member) {
    expect(Part::Interior, member);
    int32_t index = automation::intArg(args, 0, member);
    int32_t rgb = -1;
    if (index != kNone && index != kAutomatic) {
        if (index < 1 || index > 56)
            fail("ColorIndex takes 1 to 56 or -4142 (none), not " + std::to_string(index));
        rgb = kPalette[index - 1];
    }
    change([&](Format& f) {
        f.set |= Format::Fill;
        f.fill = rgb;
    });
}

namespace {
const char* const kEdgeProperties[] = {"LeftBorder", "TopBorder", "BottomBorder", "RightBorder"};
}

Variant FormatObject::lineStyle(Args, std::string_view member) {
    expect(Part::Border, member);
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    namespace LS = css::table::BorderLineStyle;
    if (line.LineWidth == 0 && line.OuterLineWidth == 0) return Variant(kNone);
    switch (line.LineStyle) {
        case LS::DASHED:
            return Variant(-4115);
        case LS::DOTTED:
            return Variant(-4118);
        case LS::DOUBLE:
            return Variant(-4119);
        case LS::NONE:
            return Variant(kNone);
        default:
            return Variant(1);
    }
}

void FormatObject::setLineStyle(Args args, std::string_view member) {
    expect(Part::Border, member);
    int32_t code = automation::intArg(args, 0, member);
    if (code != 1 && code != -4115 && code != -4118 && code != -4119 && code != kNone)
        fail("LineStyle takes 1, -4115, -4118, -4119 or -4142, not " + std::to_string(code));
    change([&](Format& f) {
        f.set |= Format::BorderStyle << edge_;
        f.borderStyle[edge_] = code;
    });
}

Variant FormatObject::weight(Args, std::string_view member) {
    expect(Part::Border, member);
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    const sal_uInt32 width = line.LineWidth ? line.LineWidth : sal_uInt32(line.OuterLineWidth);
    if (width == 0) return Variant(2);
    if (width < 14) return Variant(1);
    if (width < 40) return Variant(2);
    if (width < 66) return Variant(-4138);
    return Variant(4);
}

// A weight makes an edge without a line visible, as a spreadsheet does.
void FormatObject::setWeight(Args args, std::string_view member) {
    expect(Part::Border, member);
    int32_t code = automation::intArg(args, 0, member);
    if (code != 1 && code != 2 && code != -4138 && code != 4)
        fail("Weight takes 1, 2, -4138 or 4, not " + std::to_string(code));
    change([&](Format& f) {
        if (!(f.set & (Format::BorderStyle << edge_)) || f.borderStyle[edge_] == kNone) {
            f.set |= Format::BorderStyle << edge_;
            f.borderStyle[edge_] = 1;
        }
        f.set |= Format::BorderWeight << edge_;
        f.borderWeight[edge_] = code;
    });
}

}  // namespace calc
