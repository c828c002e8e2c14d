/*
 * Answers automation calls on a cell or a block by working on the sheet and workbook its CellRef
 * points to. The member table routes each name to a handler; handlers either act on the cells
 * directly or build further objects, such as fonts, borders and sub-blocks, from the same CellRef.
 * Blocks derived from a range go through block(), which checks both corners and records whether
 * the result counts as cells, columns or rows. That kind later steers Count and AutoFit. Handlers
 * that change a Sheet directly report it to the workbook themselves afterwards.
 */
#include "objects/range_object.h"

#include "auto_fit.h"
#include "automation/dates.h"
#include "automation/translation.h"
#include "cell_format.h"
#include "objects/border_object.h"
#include "objects/interior_object.h"
#include "spreadsheet/rules.h"
#include "surface/binding.h"

namespace spreadsheet {

using automation::Args;
using automation::makeRef;
using automation::Variant;

const automation::MemberTable<RangeObject>& RangeObject::table() {
    using R = RangeObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<RangeObject>>({
            {.name = "Value", .get = &R::value, .put = &R::setValue},
            {.name = "Row", .get = &R::row},
            {.name = "Column", .get = &R::column},
            {.name = "Font", .get = &R::font, .lend = &R::lendFont},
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
    // Built on the first call and shared by later ones, so creating a range costs no table setup.
    static const automation::MemberTable<RangeObject> t =
        surface::bind<decltype(methods)>(surface::kRange);
    return t;
}

Variant RangeObject::valueOf(const writers::CellView& cell) {
    switch (cell.kind) {
        case writers::CellKind::Number:
            return Variant(cell.number);
        case writers::CellKind::Date:
            return Variant::date(cell.number);
        case writers::CellKind::Boolean:
            return Variant(cell.boolean);
        case writers::CellKind::Text:
            return Variant(std::string(cell.text));
        case writers::CellKind::Empty:
            break;
    }
    // Reached for an empty cell, which gives a default-constructed Variant.
    return Variant();
}

Variant RangeObject::block(const CellRef& cell, int32_t row, int32_t col, int32_t lastRow,
                           int32_t lastCol, Kind kind) {
    // Both corners are checked before the reference is built, since callers such as columns() pass
    // positions computed from an index.
    checkCell(row, col);
    checkCell(lastRow, lastCol);
    CellRef ref = cell;
    ref.row = row;
    ref.col = col;
    // The corners are inclusive, hence the + 1: rows 3 to 5 make 5 - 3 + 1 = 3 rows.
    ref.rows = lastRow - row + 1;
    ref.cols = lastCol - col + 1;
    return Variant(makeRef<RangeObject>(ref, kind));
}

Variant RangeObject::value(Args, std::string_view) {
    // One operand is widened before multiplying, so that the cell count of a large block is not
    // computed in 32 bits.
    if (!cell_.single()) surface::tooManyToRead(int64_t(cell_.rows) * cell_.cols);
    return valueOf(cell_.sheet->cells().view(cell_.row, cell_.col));
}

void RangeObject::setValue(Args args, std::string_view) {
    // A block takes the same argument in each of its cells, row by row, with one setValue call per
    // cell.
    if (cell_.single()) return cell_.book->setValue(*cell_.sheet, cell_.row, cell_.col, args[0]);
    for (int32_t r = cell_.row; r <= cell_.lastRow(); ++r)
        for (int32_t c = cell_.col; c <= cell_.lastCol(); ++c)
            cell_.book->setValue(*cell_.sheet, r, c, args[0]);
}

Variant RangeObject::row(Args, std::string_view) {
    return Variant(cell_.row);
}

Variant RangeObject::column(Args, std::string_view) {
    return Variant(cell_.col);
}

Variant RangeObject::font(Args args, std::string_view member) {
    // A successful lend has already moved font_ to this cell. The Variant returned here then holds
    // a second reference, so until it is released lendFont declines and the next call allocates a
    // new font.
    if (lendFont(args, member)) [[likely]]
        return Variant(font_);
    return newFont();
}

// The export sets six font properties per cell, each through its own chain: one font object is
// kept and moved instead of allocating one per call, while nobody else holds it.
automation::Object* RangeObject::lendFont(Args, std::string_view) {
    // A count of 1 means this range is the sole holder; moving a font that a caller still keeps
    // would silently point it at another cell. Blocks are left out because the kept font is reused
    // for single cells. The move is needed on each call, as RangeObject::moveTo shifts cell_
    // without touching font_.
    if (font_ && font_->refCount() == 1 && cell_.single()) [[likely]] {
        font_->moveTo(cell_.row, cell_.col);
        return font_.get();
    }
    return nullptr;
}

Variant RangeObject::newFont() {
    // Replacing font_ gives up this range's hold on the previous font; a caller still holding that
    // one keeps it at its own cell.
    font_ = makeRef<FontObject>(cell_);
    return Variant(font_);
}

Variant RangeObject::interior(Args, std::string_view) {
    return Variant(makeRef<InteriorObject>(cell_));
}

// Borders(edge) of a block is that outer edge of it.
Variant RangeObject::borders(Args args, std::string_view member) {
    writers::Edge edge = BorderObject::edgeOf(automation::intArg(args, 0, member));
    // The edge is passed along with the strip because the strip's position alone does not tell
    // which side of its cells is meant.
    return Variant(makeRef<BorderObject>(cell_.edge(edge), edge));
}

// Select and Activate: the first cell becomes the active cell of its sheet.
Variant RangeObject::select(Args, std::string_view) {
    cell_.sheet->setActiveCell(cell_.row, cell_.col);
    cell_.book->notify();
    return Variant(true);
}

Variant RangeObject::address(Args, std::string_view) {
    if (cell_.single()) return Variant(cellAddress(cell_.row, cell_.col, true));
    // Whole columns 2 to 4 read as $B:$D. A block covering the entire sheet is both whole columns
    // and whole rows, so it skips the two short forms and is written by its corners.
    if (cell_.wholeColumns() && !cell_.wholeRows())
        return Variant("$" + columnName(cell_.col) + ":$" + columnName(cell_.lastCol()));
    if (cell_.wholeRows() && !cell_.wholeColumns())
        return Variant("$" + std::to_string(cell_.row) + ":$" + std::to_string(cell_.lastRow()));
    return Variant(cellAddress(cell_.row, cell_.col, true) + ":" +
                   cellAddress(cell_.lastRow(), cell_.lastCol(), true));
}

Variant RangeObject::text(Args, std::string_view) {
    // Unlike Value, this accepts a block and shows the text of its first cell, formatted with that
    // cell's style.
    return Variant(formatCell(cell_.sheet->cells().view(cell_.row, cell_.col), cell_.style()));
}

Variant RangeObject::count(Args, std::string_view) {
    // A block of 4 rows and 3 columns counts 12 as cells, 3 when it came from Columns and 4 when
    // it came from Rows.
    if (kind_ == Kind::Columns) return Variant(cell_.cols);
    if (kind_ == Kind::Rows) return Variant(cell_.rows);
    int64_t n = int64_t(cell_.rows) * cell_.cols;
    // A count too large for int32_t is returned as a double, since the cast below could not hold
    // it.
    if (n > INT32_MAX) return Variant(static_cast<double>(n));
    return Variant(static_cast<int32_t>(n));
}

// Columns and Rows: the block as columns or rows, or its i-th column or row.
Variant RangeObject::columns(Args args, std::string_view member) {
    if (args.count == 0)
        return block(cell_, cell_.row, cell_.col, cell_.lastRow(), cell_.lastCol(), Kind::Columns);
    int32_t i = automation::intArg(args, 0, member);
    int32_t col = cell_.col + i - 1;
    // The upper limit is the sheet's edge, not the block's, so an index may reach past the block:
    // from columns 2 to 4, index 5 gives column 2 + 5 - 1 = 6.
    if (i < 1 || col > kMaxCols) surface::noLine(EXCELDATOS_TR_NOOP("surface", "column"), i);
    return block(cell_, cell_.row, col, cell_.lastRow(), col, Kind::Columns);
}

Variant RangeObject::rows(Args args, std::string_view member) {
    if (args.count == 0)
        return block(cell_, cell_.row, cell_.col, cell_.lastRow(), cell_.lastCol(), Kind::Rows);
    int32_t i = automation::intArg(args, 0, member);
    int32_t row = cell_.row + i - 1;
    if (i < 1 || row > kMaxRows) surface::noLine(EXCELDATOS_TR_NOOP("surface", "row"), i);
    return block(cell_, row, cell_.col, row, cell_.lastCol(), Kind::Rows);
}

Variant RangeObject::entireColumn(Args, std::string_view) {
    // Keeps the block's columns and stretches it over the sheet's rows. Marking the result as
    // Columns makes its Count the number of columns and lets AutoFit accept it.
    return block(cell_, 1, cell_.col, kMaxRows, cell_.lastCol(), Kind::Columns);
}

Variant RangeObject::entireRow(Args, std::string_view) {
    return block(cell_, cell_.row, 1, cell_.lastRow(), kMaxCols, Kind::Rows);
}

// ColumnWidth and RowHeight read the width or height all the columns or rows share, Null when
// they differ.
Variant RangeObject::columnWidth(Args, std::string_view) {
    const Sheet& sheet = *cell_.sheet;
    double width = sheet.columnWidth(cell_.col);
    // Each width is compared exactly with the first column's, and the first difference ends the
    // search.
    for (int32_t c = cell_.col + 1; c <= cell_.lastCol(); ++c)
        if (sheet.columnWidth(c) != width) return Variant::null();
    return Variant(width);
}

void RangeObject::setColumnWidth(Args args, std::string_view member) {
    double width = automation::doubleArg(args, 0, member);
    // The width is checked once, ahead of the loop, before a column is touched.
    surface::checkColumnWidth(width, args[0]);
    for (int32_t c = cell_.col; c <= cell_.lastCol(); ++c) cell_.sheet->setColumnWidth(c, width);
    // The sheet's setter is not given the workbook, so the change is reported here, once for the
    // whole block.
    cell_.book->markChanged();
}

Variant RangeObject::rowHeight(Args, std::string_view) {
    const Sheet& sheet = *cell_.sheet;
    const StyleTable& styles = cell_.book->styles();
    double height = sheet.rowHeight(styles, cell_.row);
    for (int32_t r = cell_.row + 1; r <= cell_.lastRow(); ++r)
        if (sheet.rowHeight(styles, r) != height) return Variant::null();
    return Variant(height);
}

void RangeObject::setRowHeight(Args args, std::string_view member) {
    double height = automation::doubleArg(args, 0, member);
    surface::checkRowHeight(height, args[0]);
    for (int32_t r = cell_.row; r <= cell_.lastRow(); ++r) cell_.sheet->setRowHeight(r, height);
    cell_.book->markChanged();
}

namespace {

// The format code a style shows, "General" for none.
std::string formatCode(const writers::CellStyle& style) {
    // A style's own format code takes precedence; the date flag matters only when that code is
    // empty.
    if (!style.numberFormat.empty()) return style.numberFormat;
    return style.dateFormat ? kBuiltInDateFormat : automation::kGeneralFormat;
}

}  // namespace

// NumberFormat reads the format all the cells share, Null when they differ.
Variant RangeObject::numberFormat(Args, std::string_view) {
    // Past the stored cells every cell shows its row's or column's format: the block's stored
    // part and its first row and column beyond it tell them all.
    const CellStore& cells = cell_.sheet->cells();
    // With cells stored down to row 10, a range over rows 3 to 1000 is scanned to row 11, which
    // stands for the rows below it. A range starting at row 50 is past the stored cells, and the
    // max keeps its first row in the scan. The outer min stops the extra row from leaving the
    // range.
    const int32_t lastRow =
        std::min(cell_.lastRow(), std::max<int32_t>(cell_.row, cells.lastRow() + 1));
    const int32_t lastCol =
        std::min(cell_.lastCol(), std::max<int32_t>(cell_.col, cells.lastCol() + 1));
    // The first cell's code is the reference the others are compared with. Comparing codes rather
    // than styles lets cells that differ in font or fill still share a format.
    const std::string code = formatCode(cell_.style());
    for (int32_t r = cell_.row; r <= lastRow; ++r)
        for (int32_t c = cell_.col; c <= lastCol; ++c)
            if (formatCode(cell_.book->cellStyle(*cell_.sheet, r, c)) != code)
                return Variant::null();
    return Variant(code);
}

void RangeObject::setNumberFormat(Args args, std::string_view member) {
    const std::string code = surface::checkNumberFormat(automation::stringArg(args, 0, member));
    // CellRef::set carries a uint32_t, so the text is exchanged for an id from this workbook's
    // style table.
    cell_.set(StyleProp::NumberFormat, cell_.book->styles().numberFormatId(code));
    cell_.book->markChanged();
}

// AutoFit of columns fits their widths to the cells of the range in them; of rows, their
// heights to their fonts.
Variant RangeObject::autoFit(Args, std::string_view) {
    writers::CellArea area{uint32_t(cell_.row), uint32_t(cell_.col), uint32_t(cell_.lastRow()),
                           uint32_t(cell_.lastCol())};
    // The kind decides first, and a plain cell range qualifies if it spans whole columns or whole
    // rows. An entire sheet taken as cells meets both tests and is fitted by columns, as that test
    // comes first. A plain block of rows 2 to 5 and columns 2 to 3 meets neither and ends in
    // autoFitNeedsLines.
    if (kind_ == Kind::Columns || (kind_ == Kind::Cells && cell_.wholeColumns()))
        autoFitColumns(*cell_.book, *cell_.sheet, area);
    else if (kind_ == Kind::Rows || (kind_ == Kind::Cells && cell_.wholeRows()))
        autoFitRows(*cell_.sheet, area);
    else
        surface::autoFitNeedsLines();
    cell_.book->markChanged();
    return Variant(true);
}

// A filter over the range, its first row the header; on a sheet that has one, it goes.
Variant RangeObject::autoFilter(Args, std::string_view) {
    Sheet& sheet = *cell_.sheet;
    // This switches the sheet's one filter: an existing filter is removed whatever range the call
    // came from, and this range is not then filtered.
    if (sheet.autoFilter()) {
        sheet.setAutoFilter(std::nullopt);
    } else {
        writers::CellArea area{uint32_t(cell_.row), uint32_t(cell_.col), uint32_t(cell_.lastRow()),
                               uint32_t(cell_.lastCol())};
        sheet.setAutoFilter(filterArea(sheet, area));
    }
    cell_.book->markChanged();
    return Variant(true);
}

}  // namespace spreadsheet
