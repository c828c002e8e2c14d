/*
 * Turns the cell edits queued for one sheet into as few block calls as its row-wise joining finds.
 * send() makes two passes over the same map of cells, first values, then formats. Each pass gives
 * its cells a class number, lets blocksOf() cover them with rectangles and makes one remote call
 * per rectangle, followed by touch(). The map's order by row and then column is what blocksOf()
 * relies on. Number format keys are fetched from the document when first needed and kept in the
 * buffer for later flushes.
 */
#include "sheet_buffer.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontStrikeout.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <algorithm>

#include "surface/colors.h"
#include "surface/rules.h"

namespace calc {

using css::uno::Any;

namespace {

// An edge as Calc draws it: the automation line style and weight in 1/100 mm.
css::table::BorderLine2 borderLine(int32_t style, int32_t weight) {
    namespace LS = css::table::BorderLineStyle;
    css::table::BorderLine2 line;
    line.Color = 0;
    switch (style) {
        case surface::kDash:
            line.LineStyle = LS::DASHED;
            break;
        case surface::kDot:
            line.LineStyle = LS::DOTTED;
            break;
        case surface::kDouble:
            line.LineStyle = LS::DOUBLE;
            break;
        case surface::kNone:
            line.LineStyle = LS::NONE;
            // Without a line the weight does not matter, so the widths keep their default of 0.
            return line;
        default:
            line.LineStyle = LS::SOLID;
    }
    // Starting value for a weight that matches none of the tests below: 26 is 0.26 mm.
    uint32_t width = 26;  // thin
    if (weight == surface::kHairline) width = 2;
    if (weight == surface::kMedium) width = 53;
    if (weight == surface::kThick) width = 106;
    line.LineWidth = width;
    line.OuterLineWidth = static_cast<sal_Int16>(width);
    return line;
}

}  // namespace

// Names and values are gathered as pairs, so that sorting by name keeps each value with its name,
// and are then split into two parallel sequences. dateFormat and booleanFormat are read only when
// the Number bit is set, so they may still be -1 otherwise.
void Format::properties(Sequence<OUString>& names, Sequence<Any>& values, int32_t dateFormat,
                        int32_t booleanFormat) const {
    std::vector<std::pair<OUString, Any>> props;
    auto add = [&props](const char* name, Any value) {
        props.emplace_back(OUString::createFromAscii(name), std::move(value));
    };
    if (set & FontName) add("CharFontName", Any(toUno(fontName)));
    if (set & Size) add("CharHeight", Any(static_cast<float>(size)));
    if (set & Bold)
        add("CharWeight", Any(bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
    if (set & Italic)
        add("CharPosture", Any(italic ? css::awt::FontSlant_ITALIC : css::awt::FontSlant_NONE));
    if (set & Underline)
        add("CharUnderline",
            Any(underline ? css::awt::FontUnderline::SINGLE : css::awt::FontUnderline::NONE));
    if (set & Strike)
        add("CharStrikeout",
            Any(strike ? css::awt::FontStrikeout::SINGLE : css::awt::FontStrikeout::NONE));
    if (set & Color) add("CharColor", Any(color));
    // A fill of -1 makes the transparent flag true; any colour from 0 up makes it false.
    if (set & Fill) {
        add("CellBackColor", Any(fill));
        add("IsCellBackgroundTransparent", Any(fill < 0));
    }
    // The order must match the edge index of borderStyle and borderWeight: left, top, bottom,
    // right.
    static const char* const kEdges[] = {"LeftBorder", "TopBorder", "BottomBorder", "RightBorder"};
    // Either bit of an edge sends the whole line, since style and weight are one property; the one
    // not set goes out with the value held in the field, by default style 1 or weight 2. For the
    // bottom edge, e is 2 and the mask is bits 11 and 15.
    for (int e = 0; e < 4; ++e)
        if (set & ((BorderStyle | BorderWeight) << e))
            add(kEdges[e], Any(borderLine(borderStyle[e], borderWeight[e])));
    // A Number bit with kind None adds no property, so the cell's number format is left alone.
    if ((set & Number) && number != NumberKind::None)
        add("NumberFormat", Any(number == NumberKind::Date ? dateFormat : booleanFormat));
    std::sort(props.begin(), props.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    names.realloc(static_cast<sal_Int32>(props.size()));
    values.realloc(static_cast<sal_Int32>(props.size()));
    OUString* n = names.getArray();
    Any* v = values.getArray();
    for (size_t i = 0; i < props.size(); ++i) {
        n[i] = props[i].first;
        v[i] = props[i].second;
    }
}

// The cells must come in row-major order without duplicates. With one class, columns 1 to 3 on row
// 1 and columns 1 to 3 on row 2 give one block, but columns 1 to 2 on row 2 give a second block,
// because only runs with equal columns are joined.
std::vector<Block> blocksOf(
    const std::vector<std::pair<std::pair<int32_t, int32_t>, size_t>>& cells) {
    std::vector<Block> runs;
    for (const auto& [at, key] : cells) {
        const auto [row, col] = at;
        // A gap, a new row or another class starts a new run: columns 1, 2 and 4 give the runs 1-2
        // and 4-4.
        if (!runs.empty()) {
            Block& last = runs.back();
            if (last.top == row && last.right + 1 == col && last.key == key) {
                last.right = col;
                continue;
            }
        }
        runs.push_back(Block{row, col, row, col, key});
    }
    // Runs of one row are joined to the rectangle ending on the row above with the same columns
    // and class; rectangles still open are those that ended on the previous row.
    std::vector<Block> blocks;
    // Both maps hold indices into blocks and not pointers, because push_back may move the
    // elements.
    std::map<std::tuple<int32_t, int32_t, size_t>, size_t> open, next;
    int32_t row = 0;
    for (const Block& run : runs) {
        if (run.top != row) {
            // Rectangles carry over only to the very next row: after row 1, a run on row 3 finds
            // open empty and starts a new block. The clear() also brings next back to a known
            // state after the move.
            open = run.top == row + 1 ? std::move(next) : decltype(open){};
            next.clear();
            row = run.top;
        }
        const auto key = std::make_tuple(run.left, run.right, run.key);
        auto it = open.find(key);
        if (it != open.end()) {
            // The rectangle grows by this row and is entered in next, so that the following row
            // can extend it again.
            blocks[it->second].bottom = row;
            next[key] = it->second;
        } else {
            blocks.push_back(run);
            next[key] = blocks.size() - 1;
        }
    }
    return blocks;
}

Reference<css::table::XCellRange> SheetBuffer::range(const Block& b) const {
    // Calc counts from 0 and takes the column before the row: top 3, left 2, bottom 4, right 4
    // becomes (1, 2, 3, 3).
    return sheet_->getCellRangeByPosition(b.left - 1, b.top - 1, b.right - 1, b.bottom - 1);
}

// The cells are cleared only after both passes, which read the same map; if a remote call throws,
// they stay in the buffer.
void SheetBuffer::send(const std::function<void()>& touch) {
    sendValues(touch);
    sendFormats(touch);
    cells_.clear();
}

namespace {
// Brings a value down to a string or a double. Dates and booleans lose their type here, and it is
// the number format sent by sendFormats() that can make them show as such; types not listed become
// an empty string.
Any cellValue(const automation::Variant& v) {
    switch (v.type()) {
        case automation::VarType::String:
            return Any(toUno(v.asString()));
        case automation::VarType::Integer:
            return Any(static_cast<double>(v.asInt()));
        case automation::VarType::Double:
        case automation::VarType::Date:
            return Any(v.asDouble());
        case automation::VarType::Boolean:
            return Any(v.asBool() ? 1.0 : 0.0);
        default:
            return Any(OUString());
    }
}
}  // namespace

void SheetBuffer::sendValues(const std::function<void()>& touch) {
    std::vector<std::pair<std::pair<int32_t, int32_t>, size_t>> cells;
    // Every cell gets class 0, since neighbours may hold different values and still share one
    // call; cells with only a format are left out.
    for (const auto& [at, edit] : cells_)
        if (edit.hasValue) cells.emplace_back(at, 0);
    for (const Block& b : blocksOf(cells)) {
        // The array must have the size of the range. For rows 3 to 4 and columns 2 to 4 it has 2
        // rows of 3 values, and cell (4, 3) lands in row 1, position 1. A block covers only cells
        // from the list, so at() finds each of them.
        Sequence<Sequence<Any>> data(b.bottom - b.top + 1);
        Sequence<Any>* rows = data.getArray();
        for (int32_t r = b.top; r <= b.bottom; ++r) {
            Sequence<Any> row(b.right - b.left + 1);
            Any* values = row.getArray();
            for (int32_t c = b.left; c <= b.right; ++c)
                values[c - b.left] = cellValue(cells_.at({r, c}).value);
            rows[r - b.top] = std::move(row);
        }
        Reference<css::sheet::XCellRangeData>(range(b), UNO_QUERY_THROW)->setDataArray(data);
        touch();
    }
}

void SheetBuffer::numberFormats() {
    // Still -1 until the first fetch, so later flushes of this buffer make no remote calls for the
    // keys.
    if (dateFormat_ >= 0) return;
    Reference<css::util::XNumberFormatsSupplier> supplier(model_, UNO_QUERY_THROW);
    Reference<css::util::XNumberFormatTypes> types(supplier->getNumberFormats(), UNO_QUERY_THROW);
    const css::lang::Locale locale;
    dateFormat_ = types->getStandardFormat(css::util::NumberFormat::DATE, locale);
    booleanFormat_ = types->getStandardFormat(css::util::NumberFormat::LOGICAL, locale);
}

void SheetBuffer::sendFormats(const std::function<void()>& touch) {
    // The distinct formats, whose index is the class given to blocksOf(): cells with bold, bold
    // and italic get 0, 0 and 1, hence two blocks. The pointers refer into cells_, which must not
    // lose entries while they are in use.
    std::vector<const Format*> formats;
    std::vector<std::pair<std::pair<int32_t, int32_t>, size_t>> cells;
    bool numbers = false;
    for (const auto& [at, edit] : cells_) {
        if (!edit.format.set) continue;
        numbers = numbers || (edit.format.set & Format::Number);
        auto same = [&edit](const Format* f) { return *f == edit.format; };
        auto it = std::find_if(formats.begin(), formats.end(), same);
        // insert() returns an iterator into the vector as it is after growing, so the subtraction
        // below is valid for a new format too.
        if (it == formats.end()) it = formats.insert(formats.end(), &edit.format);
        cells.emplace_back(at, static_cast<size_t>(it - formats.begin()));
    }
    // The keys are fetched only if some format has the Number bit, and before the loop that passes
    // them on.
    if (numbers) numberFormats();
    for (const Block& b : blocksOf(cells)) {
        Sequence<OUString> names;
        Sequence<Any> values;
        formats[b.key]->properties(names, values, dateFormat_, booleanFormat_);
        Reference<css::beans::XMultiPropertySet>(range(b), UNO_QUERY_THROW)
            ->setPropertyValues(names, values);
        touch();
    }
}

}  // namespace calc
