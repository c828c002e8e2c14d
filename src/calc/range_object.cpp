/*
 * Answers the members of a cell block, such as its value, address, formats and line sizes, by
 * driving a Calc document over UNO. A table binds member names to handlers, which work from the
 * area and the kind that the object carries. Members that yield another block build a new object
 * and leave this one as it is. Rows and columns count from 1 here and are shifted to UNO's count
 * from 0 where the sheet is reached. Value writes are queued in the session, so a handler that
 * reads or changes the document flushes first and then makes its UNO calls inside run; without the
 * flush it would work on a document that lacks the queued values.
 */
#include "range_object.h"

#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "automation/dates.h"
#include "automation/translation.h"
#include "fitted_widths.h"
#include "format_object.h"
#include "surface/binding.h"
#include "text_metrics/column_fit.h"

namespace calc {

using automation::makeRef;
using css::uno::Any;

namespace {

// Column widths are counted in characters of the default font (Liberation Sans 10 pt), whose
// "0" is 0.556 em wide: 196 hundredths of a millimetre.
constexpr double kDigitWidth = 196.2;
// A point is 1/72 inch and an inch is 2540 hundredths of a millimetre, so this is about 35.28.
constexpr double kPointInHundredthMm = 2540.0 / 72.0;

// Text is tried first and ignores the format; an empty string becomes an empty Variant, as does
// anything that is neither text nor number. The type is a set of flags: DATE is tested as a bit,
// so a combined date and time format also yields a date, while LOGICAL must match exactly, and a
// logical type with further bits gives a plain number.
Variant valueOf(const Any& value, sal_Int16 formatType) {
    OUString text;
    if (value >>= text) return text.isEmpty() ? Variant() : Variant(fromUno(text));
    double number = 0;
    if (!(value >>= number)) return Variant();
    if (formatType & css::util::NumberFormat::DATE) return Variant::date(number);
    if (formatType == css::util::NumberFormat::LOGICAL) return Variant(number != 0);
    return Variant(number);
}

}  // namespace

// UNO takes column before row, counts from 0 and includes both ends: the cell at row 3, column 2
// is asked for as (1, 2, 1, 2).
Reference<css::table::XCellRange> CellArea::range() const {
    return sheet.sheet->getCellRangeByPosition(col - 1, row - 1, lastCol() - 1, lastRow() - 1);
}

const automation::MemberTable<RangeObject>& RangeObject::table() {
    using R = RangeObject;
    // A lambda rather than a plain array, because its type is what bind takes as a template
    // argument below. Select and Activate share one handler.
    constexpr auto methods = [] {
        return std::to_array<surface::Method<RangeObject>>({
            {.name = "Value", .get = &R::value, .put = &R::setValue},
            {.name = "Row", .get = &R::row},
            {.name = "Column", .get = &R::column},
            {.name = "Font", .get = &R::font},
            {.name = "Interior", .get = &R::interior},
            {.name = "Borders", .get = &R::borders},
            {.name = "Select", .call = &R::select},
            {.name = "Activate", .call = &R::select},
            {.name = "Address", .get = &R::address},
            {.name = "Text", .get = &R::text},
            {.name = "Count", .get = &R::count},
            {.name = "Columns", .get = &R::columns},
            {.name = "Rows", .get = &R::rows},
            {.name = "EntireColumn", .get = &R::entireColumn},
            {.name = "EntireRow", .get = &R::entireRow},
            {.name = "ColumnWidth", .get = &R::columnWidth, .put = &R::setColumnWidth},
            {.name = "RowHeight", .get = &R::rowHeight, .put = &R::setRowHeight},
            {.name = "AutoFit", .call = &R::autoFit},
            {.name = "AutoFilter", .call = &R::autoFilter},
            {.name = "NumberFormat", .get = &R::numberFormat, .put = &R::setNumberFormat},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kRange, methods());
    // Built on the first call and shared by all range objects from then on.
    static const automation::MemberTable<RangeObject> t =
        surface::bind<decltype(methods)>(surface::kRange);
    return t;
}

// Builds a new range from two inclusive corners, hence the + 1: rows 2 to 5 make 4 rows. Both
// corners are checked against the sheet first, but their order is not, so the caller passes the
// upper left one first. Copying the area carries the sheet over.
Variant RangeObject::block(const AppRef& app, const CellArea& area, int32_t r1, int32_t c1,
                           int32_t r2, int32_t c2, Kind kind) {
    checkCell(r1, c1);
    checkCell(r2, c2);
    CellArea a = area;
    a.row = r1;
    a.col = c1;
    a.rows = r2 - r1 + 1;
    a.cols = c2 - c1 + 1;
    return Variant(makeRef<RangeObject>(app, a, kind));
}

Variant RangeObject::value(Args, std::string_view) {
    // Reading is limited to one cell; a larger block is refused before the session is touched.
    if (!area_.single()) surface::tooManyToRead(area_.count());
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        Reference<css::table::XCellRange> range = area_.range();
        // The data array holds rows of cells, each cell a string or a double, so dates and logical
        // values arrive as plain numbers.
        Sequence<Sequence<Any>> data =
            Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
        const Any value = data.getLength() && data[0].getLength() ? data[0][0] : Any();
        sal_Int16 type = 0;
        double number = 0;
        // Only a number needs its format to tell a date or a logical value from a plain number.
        // For text the type stays 0 and the lookups are skipped.
        if (value >>= number) {
            sal_Int32 key = 0;
            Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)
                ->getPropertyValue("NumberFormat") >>= key;
            Reference<css::util::XNumberFormatsSupplier> supplier(area_.sheet.model,
                                                                  UNO_QUERY_THROW);
            supplier->getNumberFormats()->getByKey(key)->getPropertyValue("Type") >>= type;
        }
        return valueOf(value, type);
    });
}

// Puts the same argument into every cell of the block, row by row. The cells are only queued here;
// they reach the document at a later flush. A block of exactly kMaxRows cells is still accepted.
void RangeObject::setValue(Args args, std::string_view) {
    if (area_.count() > kMaxRows)
        fail(EXCELDATOS_TR("calc", "Too many cells to write at once: write fewer"));
    for (int32_t r = area_.row; r <= area_.lastRow(); ++r)
        for (int32_t c = area_.col; c <= area_.lastCol(); ++c)
            queueValue(*app_, area_.sheet, r, c, args[0]);
}

Variant RangeObject::row(Args, std::string_view) {
    return Variant(area_.row);
}

Variant RangeObject::column(Args, std::string_view) {
    return Variant(area_.col);
}

// One font object serves the chains of an export: moved along while nobody else holds it.
Variant RangeObject::font(Args, std::string_view) {
    // The cast relies on font_ holding nothing but a FormatObject, as assigned below. A count of 1
    // means that font_ is the sole holder; a caller that kept an earlier result raises it, and
    // moving the object would then shift that caller's font to other cells. moveTo takes just a
    // row and a column, so a larger area gets a new object.
    auto* f = static_cast<FormatObject*>(font_.get());
    if (f && font_->refCount() == 1 && area_.single())
        f->moveTo(area_.row, area_.col);
    else
        font_ = automation::ObjectRef(makeRef<FormatObject>(app_, area_, FormatObject::Part::Font));
    return Variant(font_);
}

Variant RangeObject::interior(Args, std::string_view) {
    return Variant(makeRef<FormatObject>(app_, area_, FormatObject::Part::Interior));
}

// Borders(edge) of a block is that outer edge of it.
Variant RangeObject::borders(Args args, std::string_view member) {
    const int edge = surface::edgeOf(automation::intArg(args, 0, member));
    CellArea strip = area_;
    // Edges 0 and 3 are the left and right sides, one column wide; 2 is the bottom row, and any
    // other value keeps the top row. For B2:D5, edge 3 gives D2:D5 and edge 2 gives B5:D5. The
    // last row and column come from area_, which stays unchanged while the strip is narrowed.
    if (edge == 0 || edge == 3) {
        if (edge == 3) strip.col = area_.lastCol();
        strip.cols = 1;
    } else {
        if (edge == 2) strip.row = area_.lastRow();
        strip.rows = 1;
    }
    return Variant(makeRef<FormatObject>(app_, strip, FormatObject::Part::Border, edge));
}

// Selection belongs to the view, so it goes through the model's current controller; the query
// throws if there is none to select with.
Variant RangeObject::select(Args, std::string_view) {
    Session& s = app_->session();
    s.flush();
    s.run([&] {
        Reference<css::view::XSelectionSupplier>(area_.sheet.model->getCurrentController(),
                                                 UNO_QUERY_THROW)
            ->select(Any(area_.range()));
    });
    return Variant(true);
}

// Gives the absolute form: $B$3 for one cell, $B:$D for whole columns, $2:$5 for whole rows. The
// whole sheet is both whole columns and whole rows, so it passes both tests and is written as a
// pair of corner cells, like an ordinary block.
Variant RangeObject::address(Args, std::string_view) {
    auto cell = [](int32_t r, int32_t c) { return "$" + columnName(c) + "$" + std::to_string(r); };
    if (area_.single()) return Variant(cell(area_.row, area_.col));
    if (area_.wholeColumns() && !area_.wholeRows())
        return Variant("$" + columnName(area_.col) + ":$" + columnName(area_.lastCol()));
    if (area_.wholeRows() && !area_.wholeColumns())
        return Variant("$" + std::to_string(area_.row) + ":$" + std::to_string(area_.lastRow()));
    return Variant(cell(area_.row, area_.col) + ":" + cell(area_.lastRow(), area_.lastCol()));
}

Variant RangeObject::text(Args, std::string_view) {
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        // Takes the top left cell whatever the size of the range, where value refuses more than
        // one cell.
        Reference<css::text::XTextRange> text(
            area_.sheet.sheet->getCellByPosition(area_.col - 1, area_.row - 1), UNO_QUERY_THROW);
        return Variant(fromUno(text->getString()));
    });
}

// The kind decides what is counted: columns, rows or cells. A cell count above 2147483647 does not
// fit the 32-bit integer and is returned as a double.
Variant RangeObject::count(Args, std::string_view) {
    if (kind_ == Kind::Columns) return Variant(area_.cols);
    if (kind_ == Kind::Rows) return Variant(area_.rows);
    int64_t n = area_.count();
    if (n > INT32_MAX) return Variant(static_cast<double>(n));
    return Variant(static_cast<int32_t>(n));
}

Variant RangeObject::columns(Args args, std::string_view member) {
    // Without an index the cells stay the same and only the kind changes, which makes count return
    // columns and lets autoFit accept the block.
    if (args.count == 0)
        return block(app_, area_, area_.row, area_.col, area_.lastRow(), area_.lastCol(),
                     Kind::Columns);
    int32_t i = automation::intArg(args, 0, member);
    // The index is relative to the range and starts at 1: in a range that begins at column 3,
    // index 2 is column 4. It may pass the range's last column, since only the sheet's edge limits
    // it. The result keeps the range's rows.
    int32_t col = area_.col + i - 1;
    if (i < 1 || col > kMaxCols) surface::noLine(EXCELDATOS_TR_NOOP("surface", "column"), i);
    return block(app_, area_, area_.row, col, area_.lastRow(), col, Kind::Columns);
}

Variant RangeObject::rows(Args args, std::string_view member) {
    if (args.count == 0)
        return block(app_, area_, area_.row, area_.col, area_.lastRow(), area_.lastCol(),
                     Kind::Rows);
    int32_t i = automation::intArg(args, 0, member);
    // Works as in columns: index 1 is the range's own first row, and an index past its last row is
    // accepted up to the end of the sheet.
    int32_t row = area_.row + i - 1;
    if (i < 1 || row > kMaxRows) surface::noLine(EXCELDATOS_TR_NOOP("surface", "row"), i);
    return block(app_, area_, row, area_.col, row, area_.lastCol(), Kind::Rows);
}

// Keeps the columns and stretches the rows over the full sheet. The Columns kind makes count give
// the number of columns instead of cells.
Variant RangeObject::entireColumn(Args, std::string_view) {
    return block(app_, area_, 1, area_.col, kMaxRows, area_.lastCol(), Kind::Columns);
}

Variant RangeObject::entireRow(Args, std::string_view) {
    return block(app_, area_, area_.row, 1, area_.lastRow(), kMaxCols, Kind::Rows);
}

namespace {
// The width (columns) or height (rows) of each line of a range, in 1/100 mm.
std::vector<sal_Int32> lineSizes(const CellArea& area, bool columns) {
    Reference<css::table::XColumnRowRange> lines(area.range(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> index(
        columns ? Reference<css::container::XIndexAccess>(lines->getColumns(), UNO_QUERY_THROW)
                : Reference<css::container::XIndexAccess>(lines->getRows(), UNO_QUERY_THROW));
    std::vector<sal_Int32> sizes;
    // Reads at most 256 lines, as every line costs several UNO calls and a range may span the
    // whole sheet.
    const sal_Int32 n = std::min<sal_Int32>(index->getCount(), 256);
    for (sal_Int32 i = 0; i < n; ++i) {
        sal_Int32 size = 0;
        Reference<css::beans::XPropertySet>(index->getByIndex(i), UNO_QUERY_THROW)
            ->getPropertyValue(columns ? OUString("Width") : OUString("Height")) >>= size;
        sizes.push_back(size);
    }
    return sizes;
}

// Sets the property on the collection of lines, so one call covers the whole range, with no limit
// of 256 as in lineSizes.
void setLineSizes(const CellArea& area, bool columns, sal_Int32 size) {
    Reference<css::table::XColumnRowRange> lines(area.range(), UNO_QUERY_THROW);
    Reference<css::beans::XPropertySet> props(
        columns ? Reference<css::beans::XPropertySet>(lines->getColumns(), UNO_QUERY_THROW)
                : Reference<css::beans::XPropertySet>(lines->getRows(), UNO_QUERY_THROW));
    props->setPropertyValue(columns ? OUString("Width") : OUString("Height"), Any(size));
}

// The size all lines share (the first 256 are read), Null when they differ, in `unit` rounded
// to `step` (Calc keeps sizes in twips).
Variant sharedSize(const std::vector<sal_Int32>& sizes, double unit, double step) {
    // Sizes are compared in the raw 1/100 mm, before rounding. The list must hold at least one
    // line, because front() is read below.
    for (sal_Int32 s : sizes)
        if (s != sizes.front()) return Variant::null();
    // Converts to the unit, then snaps to the step: a column of 2262 is 2262 / 196.2 = 11.529
    // characters, returned as 11.53.
    return Variant(std::round(sizes.front() / unit / step) * step);
}
}  // namespace

// Format codes are read and written in the notation of the English locale (a decimal point,
// "General"), which is the notation of the automation surface whatever the document's language.
namespace {
// The same locale serves the standard index, the lookup and the adding of codes, so that a code is
// read back in the notation it was written in.
const css::lang::Locale kCodeLocale("en", "US", "");
}

Variant RangeObject::numberFormat(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run([&] {
        const Reference<css::table::XCellRange> range = area_.range();
        // Cells whose formats differ share none.
        if (Reference<css::beans::XPropertyState>(range, UNO_QUERY_THROW)
                ->getPropertyState("NumberFormat") == css::beans::PropertyState_AMBIGUOUS_VALUE)
            return Variant::null();
        sal_Int32 key = 0;
        if (!(Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)
                  ->getPropertyValue("NumberFormat") >>= key))
            return Variant::null();
        Reference<css::util::XNumberFormatsSupplier> supplier(area_.sheet.model, UNO_QUERY_THROW);
        Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
        Reference<css::util::XNumberFormatTypes> types(formats, UNO_QUERY_THROW);
        // The general format is recognised by its key, either the standard one of the code locale
        // or 0, and gets the fixed name without reading its format string.
        if (key == types->getStandardIndex(kCodeLocale) || key == 0)
            return Variant(automation::kGeneralFormat);
        OUString code;
        formats->getByKey(key)->getPropertyValue("FormatString") >>= code;
        return Variant(fromUno(code));
    });
}

void RangeObject::setNumberFormat(Args args, std::string_view member) {
    // The code is checked before the flush, and what the check returns is used from here on, not
    // the raw argument.
    const std::string code = surface::checkNumberFormat(automation::stringArg(args, 0, member));
    app_->session().flush();
    app_->session().run([&] {
        Reference<css::util::XNumberFormatsSupplier> supplier(area_.sheet.model, UNO_QUERY_THROW);
        Reference<css::util::XNumberFormats> formats = supplier->getNumberFormats();
        Reference<css::util::XNumberFormatTypes> types(formats, UNO_QUERY_THROW);
        // An empty code leaves this standard key in place, which sets the general format.
        sal_Int32 key = types->getStandardIndex(kCodeLocale);
        if (!code.empty()) {
            const OUString uno = toUno(code);
            // queryKey gives -1 for a code the document does not have yet. Looking it up first
            // means that repeated use of one code shares a key and adds a single entry.
            key = formats->queryKey(uno, kCodeLocale, false);
            if (key < 0) key = formats->addNew(uno, kCodeLocale);
        }
        Reference<css::beans::XPropertySet>(area_.range(), UNO_QUERY_THROW)
            ->setPropertyValue("NumberFormat", Any(key));
    });
}

Variant RangeObject::columnWidth(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run(
        [&] { return sharedSize(lineSizes(area_, true), kDigitWidth, 0.01); });
}

// The width is in characters: 8.43 becomes 8.43 * 196.2 = 1653.97, stored as 1654, which
// columnWidth would turn back into 8.43.
void RangeObject::setColumnWidth(Args args, std::string_view member) {
    double width = automation::doubleArg(args, 0, member);
    surface::checkColumnWidth(width, args[0]);
    app_->session().flush();
    app_->session().run([&] {
        setLineSizes(area_, true, static_cast<sal_Int32>(std::lround(width * kDigitWidth)));
    });
}

// The height is in points. The step of 0.05 is one twip, a twentieth of a point.
Variant RangeObject::rowHeight(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run(
        [&] { return sharedSize(lineSizes(area_, false), kPointInHundredthMm, 0.05); });
}

// The height is in points: 15 becomes 529.17 and is passed on as 529. That reads back as 14.995,
// which the 0.05 step in rowHeight brings to 15 again.
void RangeObject::setRowHeight(Args args, std::string_view member) {
    double height = automation::doubleArg(args, 0, member);
    surface::checkRowHeight(height, args[0]);
    app_->session().flush();
    app_->session().run([&] {
        setLineSizes(area_, false,
                     static_cast<sal_Int32>(std::lround(height * kPointInHundredthMm)));
    });
}

// AutoFit fits columns to the range's own values, as the in-process spreadsheet does, and gives
// rows Calc's optimal height.
Variant RangeObject::autoFit(Args, std::string_view) {
    // A range made by columns or rows qualifies through its kind; a plain block of cells qualifies
    // only if it spans whole columns or whole rows. A plain block over the whole sheet is both,
    // and the column branch below then returns before the rows are reached.
    const bool columns = kind_ == Kind::Columns || (kind_ == Kind::Cells && area_.wholeColumns());
    const bool rows = kind_ == Kind::Rows || (kind_ == Kind::Cells && area_.wholeRows());
    if (!columns && !rows) surface::autoFitNeedsLines();
    Session& s = app_->session();
    s.flush();
    s.run(
        [&] {
            if (columns) {
                // The position of the sheet in the document, which filterOf needs to find the
                // filter of this sheet.
                const sal_Int16 index =
                    Reference<css::sheet::XCellRangeAddressable>(area_.sheet.sheet, UNO_QUERY_THROW)
                        ->getRangeAddress()
                        .Sheet;
                return fitColumnWidths(s.context(), area_, filterOf(area_.sheet, index),
                                       kDigitWidth);
            }
            Reference<css::table::XColumnRowRange> lines(area_.range(), UNO_QUERY_THROW);
            Reference<css::beans::XPropertySet>(lines->getRows(), UNO_QUERY_THROW)
                ->setPropertyValue("OptimalHeight", Any(true));
        },
        Wait::Document);
    return Variant(true);
}

// A filter over the range, its first row the header; on a sheet that has one, it goes.
Variant RangeObject::autoFilter(Args, std::string_view) {
    Session& s = app_->session();
    s.flush();
    s.run([&] {
        const sal_Int16 index =
            Reference<css::sheet::XCellRangeAddressable>(area_.sheet.sheet, UNO_QUERY_THROW)
                ->getRangeAddress()
                .Sheet;
        Reference<css::beans::XPropertySet> existing = filterOf(area_.sheet, index);
        // Acts as a switch: a filter already on the sheet is turned off, even if it covers other
        // cells than this range, and no new one is set in that call.
        if (filtered(existing)) return existing->setPropertyValue("AutoFilter", Any(false));
        Reference<css::beans::XPropertySet> doc(area_.sheet.model, UNO_QUERY_THROW);
        Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
            doc->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
        // The sheet's unnamed database range carries the filter. It has to be set to these cells
        // first; the address names its sheet, and getByTable then fetches the range by that
        // sheet's index to switch the filter on.
        ranges->setByTable(
            Reference<css::sheet::XCellRangeAddressable>(area_.range(), UNO_QUERY_THROW)
                ->getRangeAddress());
        Reference<css::beans::XPropertySet>(ranges->getByTable(index), UNO_QUERY_THROW)
            ->setPropertyValue("AutoFilter", Any(true));
    });
    return Variant(true);
}

}  // namespace calc
