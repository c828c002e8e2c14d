/*
 * Reads and writes the font, fill and border of a block of cells. A member table picked by the
 * object's part leads a call to its getter or setter. Setters check their argument and pass a
 * small edit to change(), which applies it to the queued Format of each cell, or to a single
 * Format sent for the whole block when it is large. Getters go through read(), which flushes the
 * queue first and asks Calc for the property of the block's first cell. Colours are kept in Calc's
 * byte order and swapped on the way in and out.
 */
#include "format_object.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>

#include <functional>

#include "surface/binding.h"
#include "surface/colors.h"

namespace calc {

using css::uno::Any;

namespace {

// Puts on more cells than this are sent at once rather than queued cell by cell.
constexpr int64_t kQueuedCells = 65536;

// Calc's automatic colour (COL_AUTO), which the in-process spreadsheet leaves unset.
constexpr sal_Int32 kAutomaticColor = -1;

}  // namespace

// The part settles which members the object answers to for its whole life; `edge` matters only to
// the border members.
FormatObject::FormatObject(AppRef app, CellArea area, Part part, int edge)
    : TableObject(tableOf(part)),
      app_(std::move(app)),
      area_(std::move(area)),
      part_(part),
      edge_(edge) {}

std::string FormatObject::className() const {
    return std::string(declOf(part_).className);
}

// Chooses by the same order as tableOf(), so that the class name reported and the members offered
// belong together.
const surface::ObjectDecl& FormatObject::declOf(Part part) {
    return part == Part::Font       ? surface::kFont
           : part == Part::Interior ? surface::kInterior
                                    : surface::kBorder;
}

// One class serves the three kinds of object, each with the members the surface gives it.
const automation::MemberTable<FormatObject>& FormatObject::tableOf(Part part) {
    using F = FormatObject;
    // A lambda without captures, so that its type alone is enough to hand the list to
    // surface::bind.
    constexpr auto font = [] {
        return std::to_array<surface::Method<F>>({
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
        });
    };
    constexpr auto interior = [] {
        // Color has no put here, so setColor() is reached through a Font alone.
        return std::to_array<surface::Method<F>>({
            {.name = "ColorIndex", .get = &F::colorIndex, .put = &F::setColorIndex},
            {.name = "Color", .get = &F::color},
        });
    };
    constexpr auto border = [] {
        return std::to_array<surface::Method<F>>({
            {.name = "LineStyle", .get = &F::lineStyle, .put = &F::setLineStyle},
            {.name = "Weight", .get = &F::weight, .put = &F::setWeight},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kFont, font());
    EXCELDATOS_CHECK_BINDING(surface::kInterior, interior());
    EXCELDATOS_CHECK_BINDING(surface::kBorder, border());
    // The tables are static: each is built once, on first use, and shared by all objects of its
    // part, which hold references to it.
    static const automation::MemberTable<F> fonts = surface::bind<decltype(font)>(surface::kFont);
    static const automation::MemberTable<F> interiors =
        surface::bind<decltype(interior)>(surface::kInterior);
    static const automation::MemberTable<F> borders =
        surface::bind<decltype(border)>(surface::kBorder);
    return part == Part::Font ? fonts : part == Part::Interior ? interiors : borders;
}

// Queued cell by cell like the values; a put on very many cells is sent at once.
void FormatObject::change(const std::function<void(Format&)>& edit) {
    Session& s = app_->session();
    // 65536 cells are still queued and 65537 are not; a whole column with its 1048576 rows
    // therefore takes the direct way.
    if (area_.count() <= kQueuedCells) {
        SheetBuffer& buffer = s.sheetBuffer(area_.sheet.sheet, area_.sheet.model);
        for (int32_t r = area_.row; r <= area_.lastRow(); ++r)
            for (int32_t c = area_.col; c <= area_.lastCol(); ++c) edit(buffer.cell(r, c).format);
        return s.queued();
    }
    Format f;
    edit(f);
    // What was queued earlier has to reach Calc before this direct write, or an older put on the
    // same cells would be sent later and win over the newer one.
    s.flush();
    s.run([&] {
        Sequence<OUString> names;
        Sequence<Any> values;
        f.properties(names, values, 0, 0);
        // One call sets all the properties on the whole block, whatever its size.
        Reference<css::beans::XMultiPropertySet>(area_.range(), UNO_QUERY_THROW)
            ->setPropertyValues(names, values);
    });
}

// Flushing first lets a program read back what it has just put.
Any FormatObject::read(const char* property) {
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        // Area positions count from 1 and Calc's from 0. A block with mixed formats is answered
        // for by its top left cell.
        return Reference<css::beans::XPropertySet>(
                   area_.sheet.sheet->getCellByPosition(area_.col - 1, area_.row - 1),
                   UNO_QUERY_THROW)
            ->getPropertyValue(OUString::createFromAscii(property));
    });
}

Variant FormatObject::fontName(Args, std::string_view) {
    OUString name;
    read("CharFontName") >>= name;
    return Variant(fromUno(name));
}

void FormatObject::setFontName(Args args, std::string_view member) {
    std::string name = automation::stringArg(args, 0, member);
    surface::checkFontName(name);
    change([&](Format& f) {
        f.set |= Format::FontName;
        f.fontName = name;
    });
}

Variant FormatObject::size(Args, std::string_view) {
    // Calc keeps the height as a float, so it is extracted as one and widened afterwards; sizes
    // such as 10.5 survive that exactly.
    float height = 0;
    read("CharHeight") >>= height;
    return Variant(static_cast<double>(height));
}

void FormatObject::setSize(Args args, std::string_view member) {
    double size = automation::doubleArg(args, 0, member);
    surface::checkFontSize(size, args[0]);
    // The size is checked before this point, so a refused one leaves nothing in the queue.
    change([&](Format& f) {
        f.set |= Format::Size;
        f.size = size;
    });
}

// `bit` is known at compile time, so each member gets its own function holding just the branch it
// needs, and the table can point to it.
template <int bit>
Variant FormatObject::flag(Args, std::string_view) {
    if constexpr (bit == Format::Bold) {
        float weight = 0;
        read("CharWeight") >>= weight;
        return Variant(weight > css::awt::FontWeight::NORMAL);
    } else if constexpr (bit == Format::Italic) {
        css::awt::FontSlant slant = css::awt::FontSlant_NONE;
        read("CharPosture") >>= slant;
        // Any slant other than NONE reads as italic, the reverse ones included.
        return Variant(slant != css::awt::FontSlant_NONE);
    } else {
        sal_Int16 line = 0;
        read(bit == Format::Underline ? "CharUnderline" : "CharStrikeout") >>= line;
        // Both properties hold a kind of line, with 0 for none, so a double or wavy underline also
        // reads as true.
        return Variant(line != 0);
    }
}

template <int bit>
void FormatObject::setFlag(Args args, std::string_view member) {
    const bool on = automation::boolArg(args, 0, member);
    change([&](Format& f) {
        // The bit is set for false as well: Bold = False is a put that takes bold away, not the
        // lack of one.
        f.set |= bit;
        if constexpr (bit == Format::Bold) f.bold = on;
        if constexpr (bit == Format::Italic) f.italic = on;
        if constexpr (bit == Format::Underline) f.underline = on;
        if constexpr (bit == Format::Strike) f.strike = on;
    });
}

// Serves both Font and Interior. Negative means automatic or no colour, read as black for a font
// and as white for a fill. Pure red is 0xFF0000 in Calc and comes out as 0x0000FF, that is 255.
Variant FormatObject::color(Args, std::string_view) {
    sal_Int32 rgb = 0;
    if (part_ == Part::Font) {
        read("CharColor") >>= rgb;
        return Variant(static_cast<int32_t>(surface::swapRedBlue(rgb < 0 ? 0 : rgb)));
    }
    read("CellBackColor") >>= rgb;
    return Variant(static_cast<int32_t>(surface::swapRedBlue(rgb < 0 ? 0xFFFFFF : rgb)));
}

void FormatObject::setColor(Args args, std::string_view) {
    const auto rgb = static_cast<int32_t>(surface::swapRedBlue(surface::colorCode(args[0])));
    change([&](Format& f) {
        f.set |= Format::Color;
        // Black is the automatic colour, as the in-process spreadsheet saves it.
        f.color = rgb == 0 ? kAutomaticColor : rgb;
    });
}

Variant FormatObject::colorIndex(Args, std::string_view) {
    sal_Int32 rgb = -1;
    read("CellBackColor") >>= rgb;
    // A cell without fill has no palette entry, so this is settled before the lookup, which
    // expects a real colour.
    if (rgb < 0) return Variant(surface::kNone);
    return Variant(surface::paletteIndexOf(surface::swapRedBlue(rgb)));
}

void FormatObject::setColorIndex(Args args, std::string_view member) {
    const int32_t index = surface::checkColorIndex(automation::intArg(args, 0, member));
    // Index 0 means no fill, which Calc writes as -1. Other indexes count from 1 while the array
    // counts from 0, so 3 takes entry 2. The palette is already in Calc's byte order and is not
    // swapped.
    const int32_t rgb = index ? static_cast<int32_t>(surface::kDefaultPaletteRgb[index - 1]) : -1;
    change([&](Format& f) {
        f.set |= Format::Fill;
        f.fill = rgb;
    });
}

namespace {
// Indexed by edge_, so the order has to stay left, top, bottom, right.
const char* const kEdgeProperties[] = {"LeftBorder", "TopBorder", "BottomBorder", "RightBorder"};
}

Variant FormatObject::lineStyle(Args, std::string_view) {
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    namespace LS = css::table::BorderLineStyle;
    // The widths are looked at before the style, because an empty border line carries style 0,
    // which is SOLID, and would otherwise read as a continuous line.
    if (line.LineWidth == 0 && line.OuterLineWidth == 0) return Variant(surface::kNone);
    switch (line.LineStyle) {
        case LS::DASHED:
            return Variant(surface::kDash);
        case LS::DOTTED:
            return Variant(surface::kDot);
        case LS::DOUBLE:
            return Variant(surface::kDouble);
        case LS::NONE:
            return Variant(surface::kNone);
        default:
            // Solid lines end here, and so do the styles without a case of their own, such as
            // dash-dot.
            return Variant(1);
    }
}

void FormatObject::setLineStyle(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    surface::checkLineStyle(code);
    change([&](Format& f) {
        // Each edge has its own bit, found by shifting: for the bottom edge (2) the first style
        // bit moves two places. Puts on different edges of a cell can thus wait in one Format side
        // by side.
        f.set |= Format::BorderStyle << edge_;
        f.borderStyle[edge_] = code;
    });
}

Variant FormatObject::weight(Args, std::string_view) {
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    // The outer width stands in when LineWidth is not given. Widths are in 1/100 mm: 10 gives 1,
    // 35 gives 2, 50 gives -4138 and 88 gives 4. An edge without a line answers 2.
    const sal_uInt32 width = line.LineWidth ? line.LineWidth : sal_uInt32(line.OuterLineWidth);
    if (width == 0) return Variant(2);
    if (width < 14) return Variant(1);
    if (width < 40) return Variant(2);
    if (width < 66) return Variant(-4138);
    return Variant(4);
}

// A weight makes an edge without a line visible, as a spreadsheet does.
void FormatObject::setWeight(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    surface::checkWeight(code);
    change([&](Format& f) {
        if (!(f.set & (Format::BorderStyle << edge_)) || f.borderStyle[edge_] == surface::kNone) {
            f.set |= Format::BorderStyle << edge_;
            f.borderStyle[edge_] = 1;
        }
        f.set |= Format::BorderWeight << edge_;
        f.borderWeight[edge_] = code;
    });
}

}  // namespace calc
