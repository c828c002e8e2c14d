/*
 * Serves worksheets, cell ranges and their fonts, fills and borders on top of Calc's UNO objects.
 * Values and most formats are collected per sheet in the session's put queue, where the edits of
 * one cell share a CellEdit; reads, sizes, selections and filters go to Calc inside Session::run.
 * Operations that depend on cell contents or formats call flush first, so that earlier puts are in
 * the document by then. Areas are counted from 1 and turned into 0-based UNO positions only when
 * Calc is called.
 */
#include "range.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XDatabaseRange.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <cmath>
#include <cstdio>
#include <iterator>

namespace calc {

using automation::makeRef;
using css::uno::Any;

namespace {

// Column widths are counted in characters of the default font (Liberation Sans 10 pt), whose
// "0" is 0.556 em wide: 196 hundredths of a millimetre.
constexpr double kDigitWidth = 196.2;
// A point is 1/72 inch and an inch is 2540 hundredths of a millimetre, which makes about 35.28 per
// point.
constexpr double kPointInHundredthMm = 2540.0 / 72.0;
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
// Serves both as the "no line" code of LineStyle and as the "no fill" code of ColorIndex.
constexpr int32_t kNone = -4142;
// Accepted by ColorIndex alone, where it clears the fill just as kNone does.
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
    // The masks drop the top byte. Swapping twice gives the colour back, so one function converts
    // both ways: 0x0000FF becomes 0xFF0000 and the reverse.
    return static_cast<int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// Turns a colour argument into 0x00BBGGRR. Values up to 0xFFFFFF pass as they are, values with the
// top bit set are looked up as system colour indexes, and the rest is refused.
uint32_t colorCode(const Variant& value) {
    double d = value.toDouble();
    // Negative numbers are let in because a 32-bit code may arrive as a signed value. The first
    // test also refuses NaN, which is unequal to itself.
    if (d != std::floor(d) || d < INT32_MIN || d > UINT32_MAX)
        fail("'" + value.toString() + "' is not a colour");
    // Going through int64_t keeps the conversion of a negative number defined and then wraps it:
    // -2147483643 becomes 0x80000005, index 5, which yields 0xFFFFFF.
    uint32_t v = static_cast<uint32_t>(static_cast<int64_t>(d));
    if (v <= 0xFFFFFF) return v;
    // Wraps to a huge number when v is below 0x80000000, a case the next test excludes by looking
    // at v. Index 25 lies inside the table but has no colour, so it ends in the error too.
    uint32_t index = v - 0x80000000u;
    if (v >= 0x80000000u && index < std::size(kSystemColors) && kSystemColors[index] != 0xFFFFFFFF)
        return kSystemColors[index];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    fail(std::string("The value ") + hex + " (hexadecimal) is not a colour");
}

// Converts one entry of getDataArray: text, a number, or something else, which becomes an empty
// Variant just as empty text does. Calc keeps dates and truth values as plain numbers, so only the
// number format tells them apart.
Variant valueOf(const Any& value, sal_Int16 formatType) {
    OUString text;
    if (value >>= text) return text.isEmpty() ? Variant() : Variant(fromUno(text));
    double number = 0;
    if (!(value >>= number)) return Variant();
    // DATE is a bit, so a format for date and time together matches as well. A format for time
    // alone does not, and its value stays a number.
    if (formatType & css::util::NumberFormat::DATE) return Variant::date(number);
    if (formatType == css::util::NumberFormat::LOGICAL) return Variant(number != 0);
    return Variant(number);
}

}  // namespace

Reference<css::table::XCellRange> CellArea::range() const {
    // Calc takes the column before the row, counted from 0 with both ends included: B2:C5 becomes
    // (1, 1, 2, 4).
    return sheet.sheet->getCellRangeByPosition(col - 1, row - 1, lastCol() - 1, lastRow() - 1);
}

// Checks the value first and touches the buffer only afterwards, so a refused value leaves nothing
// queued. A second put to a cell that is still queued replaces the value in the same CellEdit.
void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value) {
    CellEdit edit;
    switch (value.type()) {
        case automation::VarType::Double:
        case automation::VarType::Date:
            if (!std::isfinite(value.asDouble()))
                fail(value.type() == automation::VarType::Date
                         ? "A cell cannot hold an undefined date"
                         : "A cell cannot hold an infinite or undefined number");
            break;
        case automation::VarType::String:
            // The limit counts OUString units, not bytes. The byte count is tested first, so text
            // of up to 32767 bytes is not converted for this check.
            if (value.asString().size() > 32767 && toUno(value.asString()).getLength() > 32767)
                fail("A cell holds at most 32767 characters; the text has " +
                     std::to_string(toUno(value.asString()).getLength()));
            break;
        case automation::VarType::Object:
            throw automation::AutomationError(automation::ErrorCode::TypeMismatch,
                                              "A cell cannot hold an automation object");
        default:
            break;
    }
    Session& s = app.session();
    CellEdit& cell = s.sheetBuffer(sheet.sheet, sheet.model).cell(row, col);
    cell.hasValue = true;
    cell.value = value;
    // The kind of number goes into the format along with the value, because valueOf can recognise
    // a date or truth value only by its number format when the cell is read back.
    if (value.type() == automation::VarType::Date || value.type() == automation::VarType::Boolean) {
        cell.format.set |= Format::Number;
        cell.format.number =
            value.type() == automation::VarType::Date ? NumberKind::Date : NumberKind::Boolean;
    }
    // Must come last: queued may flush at once, which takes the buffers out of the queue, so
    // `cell` must not be used after it.
    s.queued();
}

namespace {
// A sheet's auto filter belongs to its unnamed database range, which is found by the 0-based sheet
// position. An empty reference means that the sheet has no such range, and `filtered` reads that
// as off.
Reference<css::beans::XPropertySet> filterOf(Application& app, const SheetRef& sheet,
                                             int32_t index) {
    Reference<css::beans::XPropertySet> doc(sheet.model, UNO_QUERY_THROW);
    Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
        doc->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
    if (!ranges->hasByTable(static_cast<sal_Int16>(index))) return {};
    return Reference<css::beans::XPropertySet>(ranges->getByTable(static_cast<sal_Int16>(index)),
                                               UNO_QUERY_THROW);
    (void)app;
}

// A database range can outlast its filter, since setAutoFilterMode only switches the property off.
// Its existence alone therefore does not mean that a filter is on.
bool filtered(const Reference<css::beans::XPropertySet>& range) {
    bool on = false;
    if (range.is()) range->getPropertyValue("AutoFilter") >>= on;
    return on;
}
}  // namespace

// --- Worksheet ------------------------------------------------------------------------------

const automation::MemberTable<WorksheetObject>& WorksheetObject::table() {
    using W = WorksheetObject;
    // The argument count of a put includes the new value: setting Cells(row, col) arrives with
    // three arguments, the value last. Activate and Select accept one argument, which their
    // handler ignores.
    static const automation::MemberTable<WorksheetObject> t{
        {.name = "Name", .get = &W::name, .put = &W::rename},
        {.name = "Cells",
         .get = &W::cells,
         .getArgs = {2, 2},
         .put = &W::setCell,
         .putArgs = {3, 3}},
        {.name = "Activate", .call = &W::activate, .callArgs = {0, 1}},
        {.name = "Select", .call = &W::activate, .callArgs = {0, 1}},
        {.name = "Index", .get = &W::index},
        {.name = "Range", .get = &W::range, .getArgs = {1, 2}},
        {.name = "Columns", .get = &W::columns, .getArgs = {0, 1}},
        {.name = "Rows", .get = &W::rows, .getArgs = {0, 1}},
        {.name = "AutoFilterMode", .get = &W::autoFilterMode, .put = &W::setAutoFilterMode},
    };
    return t;
}

WorksheetObject::~WorksheetObject() = default;

// Asks Calc on each call rather than caching, since sheets can be moved or inserted in between.
int32_t WorksheetObject::sheetIndex() {
    return app_->session().run([&] {
        return static_cast<int32_t>(
            Reference<css::sheet::XCellRangeAddressable>(sheet_.sheet, UNO_QUERY_THROW)
                ->getRangeAddress()
                .Sheet);
    });
}

// The name is read from Calc at most once a second: the export reads it right after it has
// been read or written here.
Variant WorksheetObject::name(Args, std::string_view) {
    if (std::chrono::steady_clock::now() - nameRead_ > std::chrono::seconds(1)) {
        name_ = app_->session().run([&] {
            return fromUno(
                Reference<css::container::XNamed>(sheet_.sheet, UNO_QUERY_THROW)->getName());
        });
        // Reached only after a successful read: if run throws, the old time stands and the next
        // call asks again.
        nameRead_ = std::chrono::steady_clock::now();
    }
    return Variant(name_);
}

// Tests the new name against the naming rules and the other sheets before Calc sees it, so a clash
// is reported with the names of the sheet and the workbook.
void WorksheetObject::rename(Args args, std::string_view member) {
    const std::string name = automation::stringArg(args, 0, member);
    Session& s = app_->session();
    s.run([&] {
        Reference<css::container::XNamed> named(sheet_.sheet, UNO_QUERY_THROW);
        const std::string current = fromUno(named->getName());
        // Leaves only the lambda, so the cached name and its time are still refreshed below.
        if (current == name) return;
        checkSheetName(name);
        Reference<css::sheet::XSpreadsheetDocument> doc(sheet_.model, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0, count = sheets->getCount(); i < count; ++i) {
            Reference<css::container::XNamed> other(sheets->getByIndex(i), UNO_QUERY_THROW);
            const std::string otherName = fromUno(other->getName());
            // The sheet's own entry is skipped by its exact name. A change of case alone, from
            // data to Data, is therefore no clash.
            if (otherName != current && sameName(otherName, name))
                fail("A sheet named '" + name + "' already exists in the workbook '" +
                     app_->documentName(sheet_.model) + "'");
        }
        named->setName(toUno(name));
    });
    // A refused name throws out of run and never gets this far, so the cache keeps the old one.
    name_ = name;
    nameRead_ = std::chrono::steady_clock::now();
}

// The cell object of an export's chains is moved from cell to cell: no call reaches Calc.
Variant WorksheetObject::cells(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    // A count of 1 means that cell_ is the only holder. While a client keeps Cells(1, 1) in a
    // variable the count is higher, and Cells(2, 1) makes a new object instead of moving the one
    // the client still uses.
    if (cell_ && cell_->refCount() == 1)
        cell_->moveTo(row, col);
    else
        cell_ = makeRef<RangeObject>(app_, CellArea{sheet_, row, col});
    return Variant(cell_);
}

// Goes straight to the queue without making or moving a range object; the value is the third
// argument.
void WorksheetObject::setCell(Args args, std::string_view member) {
    int32_t row = automation::intArg(args, 0, member);
    int32_t col = automation::intArg(args, 1, member);
    checkCell(row, col);
    queueValue(*app_, sheet_, row, col, args[2]);
}

Variant WorksheetObject::activate(Args, std::string_view) {
    // The document is activated first, then the sheet is chosen in the view of that document's
    // current controller.
    app_->activate(sheet_.model);
    app_->session().run([&] {
        Reference<css::sheet::XSpreadsheetView>(sheet_.model->getCurrentController(),
                                                UNO_QUERY_THROW)
            ->setActiveSheet(sheet_.sheet);
    });
    return Variant();
}

Variant WorksheetObject::index(Args, std::string_view) {
    return Variant(sheetIndex() + 1);
}

WorksheetObject::Area WorksheetObject::areaArg(const Args& args, size_t i,
                                               std::string_view member) {
    const Variant& v = args[i];
    if (v.type() == automation::VarType::Object) {
        // The cast gives null for an object that is no range. Ranges of another sheet are refused
        // as well, because only the corners are passed on and they would then mean cells of this
        // sheet.
        auto* other = dynamic_cast<RangeObject*>(v.toObject().get());
        if (!other || other->area().sheet.sheet.get() != sheet_.sheet.get())
            fail(std::string(member) + " takes ranges of its own worksheet");
        const CellArea& a = other->area();
        return Area{a.row, a.col, a.lastRow(), a.lastCol()};
    }
    std::string text = automation::stringArg(args, i, member);
    Area a{};
    if (!parseArea(text, a.r1, a.c1, a.r2, a.c2)) fail("'" + text + "' is not a cell address");
    return a;
}

Variant WorksheetObject::range(Args args, std::string_view member) {
    Area a = areaArg(args, 0, member);
    if (args.count == 2) {
        Area b = areaArg(args, 1, member);
        // The smallest block around both areas, in whichever order they come: Range("C5", "A2")
        // gives rows min(5, 2) to max(5, 2) and columns min(3, 1) to max(3, 1), that is A2:C5.
        a = Area{std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2),
                 std::max(a.c2, b.c2)};
    }
    return RangeObject::block(app_, CellArea{sheet_}, a.r1, a.c1, a.r2, a.c2);
}

// No argument stands for all columns, text names one or several, and a number names exactly one.
Variant WorksheetObject::columns(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    const CellArea origin{sheet_};
    if (args.count == 0)
        return RangeObject::block(app_, origin, 1, 1, kMaxRows, kMaxCols, Kind::Columns);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        // A lone name is doubled into an area, "B" into "B:B", so that parseArea reads it as a
        // whole column.
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t r1, r2;
        // Only an area over all rows names columns: "B2" becomes "B2:B2", whose rows run from 2 to
        // 2, and is refused.
        if (!parseArea(text, r1, first, r2, last) || r1 != 1 || r2 != kMaxRows)
            fail("'" + args[0].asString() + "' does not name columns");
    } else {
        first = last = automation::intArg(args, 0, member);
        if (first < 1 || first > kMaxCols)
            fail("Column " + std::to_string(first) + " is outside the worksheet (1 to 16384)");
    }
    return RangeObject::block(app_, origin, 1, first, kMaxRows, last, Kind::Columns);
}

// Mirrors columns with the axes swapped: "3" becomes "3:3", and the area must reach from column 1
// to kMaxCols.
Variant WorksheetObject::rows(Args args, std::string_view member) {
    using Kind = RangeObject::Kind;
    const CellArea origin{sheet_};
    if (args.count == 0)
        return RangeObject::block(app_, origin, 1, 1, kMaxRows, kMaxCols, Kind::Rows);
    int32_t first, last;
    if (args[0].isString()) {
        std::string text = args[0].asString();
        if (text.find(':') == std::string::npos) text += ":" + text;
        int32_t c1, c2;
        if (!parseArea(text, first, c1, last, c2) || c1 != 1 || c2 != kMaxCols)
            fail("'" + args[0].asString() + "' does not name rows");
    } else {
        first = last = automation::intArg(args, 0, member);
        if (first < 1 || first > kMaxRows)
            fail("Row " + std::to_string(first) + " is outside the worksheet (1 to 1048576)");
    }
    return RangeObject::block(app_, origin, first, 1, last, kMaxCols, Kind::Rows);
}

Variant WorksheetObject::autoFilterMode(Args, std::string_view) {
    // filterOf finds the filter by sheet position, which sheetIndex fetches in a Session::run of
    // its own before the one below.
    const int32_t index = sheetIndex();
    app_->session().flush();
    return app_->session().run([&] { return Variant(filtered(filterOf(*app_, sheet_, index))); });
}

// Can only take a filter away, as a worksheet does not say which cells a new one should cover.
// False on a sheet without a filter changes nothing.
void WorksheetObject::setAutoFilterMode(Args args, std::string_view member) {
    if (automation::boolArg(args, 0, member))
        fail("AutoFilterMode can only be set to False: use a range's AutoFilter to add a filter");
    const int32_t index = sheetIndex();
    app_->session().flush();
    app_->session().run([&] {
        Reference<css::beans::XPropertySet> filter = filterOf(*app_, sheet_, index);
        if (filtered(filter)) filter->setPropertyValue("AutoFilter", Any(false));
    });
}

// --- Range ----------------------------------------------------------------------------------

const automation::MemberTable<RangeObject>& RangeObject::table() {
    using R = RangeObject;
    static const automation::MemberTable<RangeObject> t{
        {.name = "Value", .get = &R::value, .put = &R::setValue},
        {.name = "Row", .get = &R::row},
        {.name = "Column", .get = &R::column},
        {.name = "Font", .get = &R::font},
        {.name = "Interior", .get = &R::interior},
        {.name = "Borders", .get = &R::borders, .getArgs = {1, 1}},
        {.name = "Select", .call = &R::select},
        {.name = "Activate", .call = &R::select},
        {.name = "Address", .get = &R::address},
        {.name = "Text", .get = &R::text},
        {.name = "Count", .get = &R::count},
        {.name = "Columns", .get = &R::columns, .getArgs = {0, 1}},
        {.name = "Rows", .get = &R::rows, .getArgs = {0, 1}},
        {.name = "EntireColumn", .get = &R::entireColumn},
        {.name = "EntireRow", .get = &R::entireRow},
        {.name = "ColumnWidth", .get = &R::columnWidth, .put = &R::setColumnWidth},
        {.name = "RowHeight", .get = &R::rowHeight, .put = &R::setRowHeight},
        {.name = "AutoFit", .call = &R::autoFit},
        {.name = "AutoFilter", .call = &R::autoFilter},
    };
    return t;
}

// Makes a range on the sheet of `area`; the position and size copied from `area` are overwritten.
// The corners count from 1 and are inclusive, with r1 <= r2 and c1 <= c2: rows 2 to 5 give 5 - 2 +
// 1 = 4 rows.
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

// Flushes the queue so that a value just put is seen, reads the raw data of the one cell and, for
// a number, looks up its format so that valueOf can return a date or truth value.
Variant RangeObject::value(Args, std::string_view) {
    if (!area_.single())
        fail("The value of " + std::to_string(area_.count()) +
             " cells cannot be read at once: read it cell by cell");
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        Reference<css::table::XCellRange> range = area_.range();
        Sequence<Sequence<Any>> data =
            Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
        // An empty array yields a void Any, which valueOf turns into an empty Variant.
        const Any value = data.getLength() && data[0].getLength() ? data[0][0] : Any();
        sal_Int16 type = 0;
        double number = 0;
        // Only numbers need their format type, so the lookup is spared for text.
        if (value >>= number) {
            sal_Int32 key = 0;
            Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)
                ->getPropertyValue("NumberFormat") >>= key;
            Reference<css::util::XNumberFormatsSupplier> supplier(area_.sheet.model,
                                                                  UNO_QUERY_THROW);
            // The cell holds just the key of its format; the document's format table gives the
            // type for that key.
            supplier->getNumberFormats()->getByKey(key)->getPropertyValue("Type") >>= type;
        }
        return valueOf(value, type);
    });
}

void RangeObject::setValue(Args args, std::string_view) {
    // One whole column of 1048576 cells still fits, two do not. The test stands before the loop,
    // so an oversized put queues nothing.
    if (area_.count() > kMaxRows) fail("Too many cells to write at once: write fewer");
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
    // The cast relies on font_ holding nothing but the FormatObject made below; a null font_ stays
    // null and leads to a new object.
    auto* f = static_cast<FormatObject*>(font_.get());
    // moveTo is given just a row and a column, so only a single cell may reuse the object. A block
    // gets a new one that carries its full area.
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
    const int32_t index = automation::intArg(args, 0, member);
    if (index < 7 || index > 10)
        fail("Borders takes 7 (left), 8 (top), 9 (bottom) or 10 (right) for a cell, not " +
             std::to_string(index));
    // Numbers the edges 0 left, 1 top, 2 bottom and 3 right. kEdgeProperties and the shifted
    // border bits of Format go by the same order.
    const int edge = index == 7 ? 0 : index == 8 ? 1 : index == 9 ? 2 : 3;
    CellArea strip = area_;
    // Left and right need a strip one column wide, top and bottom a strip one row high. For A1:C5,
    // Borders(10) gives column 3 with rows 1 to 5, and Borders(9) gives row 5 with columns 1 to 3.
    if (edge == 0 || edge == 3) {
        if (edge == 3) strip.col = area_.lastCol();
        strip.cols = 1;
    } else {
        if (edge == 2) strip.row = area_.lastRow();
        strip.rows = 1;
    }
    return Variant(makeRef<FormatObject>(app_, strip, FormatObject::Part::Border, edge));
}

// A selection belongs to the view, so it goes through the document's current controller, with the
// block passed as one range.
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

Variant RangeObject::address(Args, std::string_view) {
    auto cell = [](int32_t r, int32_t c) { return "$" + columnName(c) + "$" + std::to_string(r); };
    if (area_.single()) return Variant(cell(area_.row, area_.col));
    // The whole sheet is both whole columns and whole rows. It fails this test and the next and is
    // written with its corner cells, $A$1:$XFD$1048576.
    if (area_.wholeColumns() && !area_.wholeRows())
        return Variant("$" + columnName(area_.col) + ":$" + columnName(area_.lastCol()));
    if (area_.wholeRows() && !area_.wholeColumns())
        return Variant("$" + std::to_string(area_.row) + ":$" + std::to_string(area_.lastRow()));
    return Variant(cell(area_.row, area_.col) + ":" + cell(area_.lastRow(), area_.lastCol()));
}

// Gives the text as the cell shows it, with the number format applied, where `value` gives the raw
// content. A block answers with its top left cell.
Variant RangeObject::text(Args, std::string_view) {
    Session& s = app_->session();
    s.flush();
    return s.run([&] {
        Reference<css::text::XTextRange> text(
            area_.sheet.sheet->getCellByPosition(area_.col - 1, area_.row - 1), UNO_QUERY_THROW);
        return Variant(fromUno(text->getString()));
    });
}

// Counts in units of the kind: for A1:C5 the Columns have 3, the Rows 5 and the cells 15.
Variant RangeObject::count(Args, std::string_view) {
    if (kind_ == Kind::Columns) return Variant(area_.cols);
    if (kind_ == Kind::Rows) return Variant(area_.rows);
    int64_t n = area_.count();
    // The whole sheet has 1048576 * 16384 = 17179869184 cells, more than an int32_t holds, so
    // counts of that size are returned as a double.
    if (n > INT32_MAX) return Variant(static_cast<double>(n));
    return Variant(static_cast<int32_t>(n));
}

Variant RangeObject::columns(Args args, std::string_view member) {
    if (args.count == 0)
        return block(app_, area_, area_.row, area_.col, area_.lastRow(), area_.lastCol(),
                     Kind::Columns);
    int32_t i = automation::intArg(args, 0, member);
    int32_t col = area_.col + i - 1;
    // The upper bound is the worksheet, not the range: on B2:C5, Columns(5) is 2 + 5 - 1 = 6,
    // column F, with rows 2 to 5.
    if (i < 1 || col > kMaxCols) fail("There is no column " + std::to_string(i) + " in the range");
    return block(app_, area_, area_.row, col, area_.lastRow(), col, Kind::Columns);
}

// Works like columns with the axes swapped: on B2:C5, Rows(3) is row 2 + 3 - 1 = 4 across columns
// B to C.
Variant RangeObject::rows(Args args, std::string_view member) {
    if (args.count == 0)
        return block(app_, area_, area_.row, area_.col, area_.lastRow(), area_.lastCol(),
                     Kind::Rows);
    int32_t i = automation::intArg(args, 0, member);
    int32_t row = area_.row + i - 1;
    if (i < 1 || row > kMaxRows) fail("There is no row " + std::to_string(i) + " in the range");
    return block(app_, area_, row, area_.col, row, area_.lastCol(), Kind::Rows);
}

// Stretches the range's columns over all rows. The Columns kind makes Count and AutoFit of the
// result work on columns.
Variant RangeObject::entireColumn(Args, std::string_view) {
    return block(app_, area_, 1, area_.col, kMaxRows, area_.lastCol(), Kind::Columns);
}

Variant RangeObject::entireRow(Args, std::string_view) {
    return block(app_, area_, area_.row, 1, area_.lastRow(), kMaxCols, Kind::Rows);
}

namespace {
// The width (columns) or height (rows) of each line of a range, in 1/100 mm.
std::vector<sal_Int32> lineSizes(const CellArea& area, bool columns) {
    // Talks to Calc directly, as setLineSizes does, so both are called from inside a Session::run.
    Reference<css::table::XColumnRowRange> lines(area.range(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> index(
        columns ? Reference<css::container::XIndexAccess>(lines->getColumns(), UNO_QUERY_THROW)
                : Reference<css::container::XIndexAccess>(lines->getRows(), UNO_QUERY_THROW));
    std::vector<sal_Int32> sizes;
    // Bounds the work, since each line is asked for separately and a whole column has 1048576
    // rows.
    const sal_Int32 n = std::min<sal_Int32>(index->getCount(), 256);
    for (sal_Int32 i = 0; i < n; ++i) {
        sal_Int32 size = 0;
        Reference<css::beans::XPropertySet>(index->getByIndex(i), UNO_QUERY_THROW)
            ->getPropertyValue(columns ? OUString("Width") : OUString("Height")) >>= size;
        sizes.push_back(size);
    }
    return sizes;
}

// Sets the size on the collection of columns or rows, so a single property call covers all lines
// of the range.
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
    for (sal_Int32 s : sizes)
        if (s != sizes.front()) return Variant::null();
    // For a row height of 529 hundredths of a millimetre, 529 / 35.28 is about 14.995 points; in
    // steps of 0.05 that is 299.9, rounded to 300, which gives 15.
    return Variant(std::round(sizes.front() / unit / step) * step);
}
}  // namespace

Variant RangeObject::columnWidth(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run(
        [&] { return sharedSize(lineSizes(area_, true), kDigitWidth, 0.01); });
}

void RangeObject::setColumnWidth(Args args, std::string_view member) {
    double width = automation::doubleArg(args, 0, member);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(width >= 0 && width <= 255))
        fail("A column width must be between 0 and 255 characters, not " + args[0].toString());
    app_->session().flush();
    app_->session().run([&] {
        // 10 characters become 10 * 196.2 = 1962 hundredths of a millimetre; columnWidth divides
        // by the same factor.
        setLineSizes(area_, true, static_cast<sal_Int32>(std::lround(width * kDigitWidth)));
    });
}

Variant RangeObject::rowHeight(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run(
        [&] { return sharedSize(lineSizes(area_, false), kPointInHundredthMm, 0.05); });
}

void RangeObject::setRowHeight(Args args, std::string_view member) {
    double height = automation::doubleArg(args, 0, member);
    if (!(height >= 0 && height <= 409))
        fail("A row height must be between 0 and 409 points, not " + args[0].toString());
    app_->session().flush();
    // 15 points become 15 * 35.28 = 529.2 and are sent as 529, which rowHeight rounds back to 15.
    app_->session().run([&] {
        setLineSizes(area_, false,
                     static_cast<sal_Int32>(std::lround(height * kPointInHundredthMm)));
    });
}

// AutoFit gives columns Calc's optimal width and rows their optimal height.
Variant RangeObject::autoFit(Args, std::string_view) {
    // The kind decides; plain cells count only where they cover whole columns or rows. If both
    // flags are true, as for all cells of a sheet, the columns are fitted and the rows left alone.
    const bool columns = kind_ == Kind::Columns || (kind_ == Kind::Cells && area_.wholeColumns());
    const bool rows = kind_ == Kind::Rows || (kind_ == Kind::Cells && area_.wholeRows());
    if (!columns && !rows)
        fail("AutoFit needs whole columns or rows, or a range's Columns or Rows");
    // Queued values have to be in the cells first, because the optimal size follows from their
    // contents.
    app_->session().flush();
    app_->session().run([&] {
        Reference<css::table::XColumnRowRange> lines(area_.range(), UNO_QUERY_THROW);
        if (columns)
            Reference<css::beans::XPropertySet>(lines->getColumns(), UNO_QUERY_THROW)
                ->setPropertyValue("OptimalWidth", Any(true));
        else
            Reference<css::beans::XPropertySet>(lines->getRows(), UNO_QUERY_THROW)
                ->setPropertyValue("OptimalHeight", Any(true));
    });
    return Variant(true);
}

// A filter over the range, its first row the header; on a sheet that has one, it goes.
Variant RangeObject::autoFilter(Args, std::string_view) {
    Session& s = app_->session();
    s.flush();
    s.run([&] {
        // Database ranges are kept by sheet position, so this is the key both for filterOf and for
        // getByTable below.
        const sal_Int16 index =
            Reference<css::sheet::XCellRangeAddressable>(area_.sheet.sheet, UNO_QUERY_THROW)
                ->getRangeAddress()
                .Sheet;
        Reference<css::beans::XPropertySet> existing = filterOf(*app_, area_.sheet, index);
        // Works as a switch: a first call puts the filter on, the next only takes it off, even
        // when its range is a different one.
        if (filtered(existing)) return existing->setPropertyValue("AutoFilter", Any(false));
        Reference<css::beans::XPropertySet> doc(area_.sheet.model, UNO_QUERY_THROW);
        Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
            doc->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
        // The address names its own sheet, so getByTable with `index` finds the entry just set.
        ranges->setByTable(
            Reference<css::sheet::XCellRangeAddressable>(area_.range(), UNO_QUERY_THROW)
                ->getRangeAddress());
        Reference<css::beans::XPropertySet>(ranges->getByTable(index), UNO_QUERY_THROW)
            ->setPropertyValue("AutoFilter", Any(true));
    });
    return Variant(true);
}

// --- Font, Interior, Border -----------------------------------------------------------------

FormatObject::FormatObject(AppRef app, CellArea area, Part part, int edge)
    : TableObject(table()),
      app_(std::move(app)),
      area_(std::move(area)),
      part_(part),
      edge_(edge) {}

// The name also appears in the error of `expect`, which tells the client what kind of object
// refused the member.
std::string FormatObject::className() const {
    return part_ == Part::Font ? "Font" : part_ == Part::Interior ? "Interior" : "Border";
}

const automation::MemberTable<FormatObject>& FormatObject::table() {
    using F = FormatObject;
    // One table serves all three parts, so a name is found whichever part the object stands for.
    // The handlers then turn away members of another part through `expect`.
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

// Gives a member of another part the error code of a missing member, as if the table did not list
// it.
void FormatObject::expect(Part part, std::string_view member) const {
    if (part != part_)
        throw automation::AutomationError(
            automation::ErrorCode::MemberNotFound,
            "The object '" + className() + "' has no member '" + std::string(member) + "'");
}

// Queued cell by cell like the values; a put on very many cells is sent at once.
void FormatObject::change(const std::function<void(Format&)>& edit) {
    Session& s = app_->session();
    // Up to 65536 cells are edited in the queue, where `edit` adds to what is already waiting for
    // each cell. A whole column of 1048576 cells takes the direct way below.
    if (area_.count() <= kQueuedCells) {
        SheetBuffer& buffer = s.sheetBuffer(area_.sheet.sheet, area_.sheet.model);
        for (int32_t r = area_.row; r <= area_.lastRow(); ++r)
            for (int32_t c = area_.col; c <= area_.lastCol(); ++c) edit(buffer.cell(r, c).format);
        return s.queued();
    }
    Format f;
    edit(f);
    // Earlier puts have to go first; sent afterwards, they could overwrite the format set here.
    s.flush();
    s.run([&] {
        Sequence<OUString> names;
        Sequence<Any> values;
        f.properties(names, values, 0, 0);
        Reference<css::beans::XMultiPropertySet>(area_.range(), UNO_QUERY_THROW)
            ->setPropertyValues(names, values);
    });
}

// Reads the top left cell only, so a block answers with the format of that one. Flushing first
// makes formats just put visible. If the Any holds an unsuitable type, the caller's >>= assigns
// nothing and its start value stands.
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
    // The length is that of the std::string, so it counts bytes.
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

// The branch is chosen at compile time by the Format bit, because the properties differ in UNO
// type: a float for weight, an enum for slant and a short for the two kinds of line.
template <int bit>
Variant FormatObject::flag(Args, std::string_view member) {
    expect(Part::Font, member);
    if constexpr (bit == Format::Bold) {
        float weight = 0;
        read("CharWeight") >>= weight;
        // Any weight above normal counts as bold, not just FontWeight::BOLD.
        return Variant(weight > css::awt::FontWeight::NORMAL);
    } else if constexpr (bit == Format::Italic) {
        css::awt::FontSlant slant = css::awt::FontSlant_NONE;
        read("CharPosture") >>= slant;
        return Variant(slant != css::awt::FontSlant_NONE);
    } else {
        sal_Int16 line = 0;
        read(bit == Format::Underline ? "CharUnderline" : "CharStrikeout") >>= line;
        // 0 is NONE for underlines and strikeouts alike, so a double or wavy underline reads as
        // true too.
        return Variant(line != 0);
    }
}

// Marks the bit in f.set and stores the state beside it. Switching a flag off is therefore a
// change of its own, distinct from a flag that was not touched.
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
    // part_ is Border here, so expect(Part::Font) is certain to throw; fonts and fills go on.
    if (part_ == Part::Border) expect(Part::Font, member);
    sal_Int32 rgb = 0;
    if (part_ == Part::Font) {
        read("CharColor") >>= rgb;
        // Calc marks an automatic colour with -1. Text then reads as black, while the last line
        // gives white for a cell without a fill.
        return Variant(swapRedBlue(static_cast<uint32_t>(rgb < 0 ? 0 : rgb)));
    }
    read("CellBackColor") >>= rgb;
    return Variant(swapRedBlue(static_cast<uint32_t>(rgb < 0 ? 0xFFFFFF : rgb)));
}

void FormatObject::setColor(Args args, std::string_view member) {
    expect(Part::Font, member);
    // Converted before `change`, so a bad colour queues nothing. The number 255, red in automation
    // order, becomes 0xFF0000.
    const int32_t rgb = swapRedBlue(colorCode(args[0]));
    change([&](Format& f) {
        f.set |= Format::Color;
        f.color = rgb;
    });
}

// Looks for the exact fill colour in the palette and counts from 1; a colour that is not in it
// gives kNone.
Variant FormatObject::colorIndex(Args, std::string_view member) {
    expect(Part::Interior, member);
    sal_Int32 rgb = -1;
    read("CellBackColor") >>= rgb;
    if (rgb < 0) return Variant(kNone);
    // Some colours stand in the palette twice, and the lowest index wins: a fill set with 32 is
    // 0x0000FF and reads back as 5.
    for (int i = 0; i < 56; ++i)
        if (kPalette[i] == rgb) return Variant(i + 1);
    return Variant(kNone);
}

void FormatObject::setColorIndex(Args args, std::string_view member) {
    expect(Part::Interior, member);
    int32_t index = automation::intArg(args, 0, member);
    // Stays -1, meaning no fill, for both special codes.
    int32_t rgb = -1;
    if (index != kNone && index != kAutomatic) {
        if (index < 1 || index > 56)
            fail("ColorIndex takes 1 to 56 or -4142 (none), not " + std::to_string(index));
        // Indexes start at 1 and the array at 0: ColorIndex 3 takes entry 2, 0xFF0000.
        rgb = kPalette[index - 1];
    }
    change([&](Format& f) {
        f.set |= Format::Fill;
        f.fill = rgb;
    });
}

namespace {
// Indexed by edge_, so the order must match the numbering in RangeObject::borders.
const char* const kEdgeProperties[] = {"LeftBorder", "TopBorder", "BottomBorder", "RightBorder"};
}

Variant FormatObject::lineStyle(Args, std::string_view member) {
    expect(Part::Border, member);
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    namespace LS = css::table::BorderLineStyle;
    // Must stand before the switch: SOLID is 0, the start value of LineStyle, so an edge without a
    // line would otherwise end in the default case as 1.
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
        // Each edge has a bit of its own, BorderStyle shifted by edge_, so a put on one edge
        // leaves the marks of the others as they are.
        f.set |= Format::BorderStyle << edge_;
        f.borderStyle[edge_] = code;
    });
}

Variant FormatObject::weight(Args, std::string_view member) {
    expect(Part::Border, member);
    css::table::BorderLine2 line;
    read(kEdgeProperties[edge_]) >>= line;
    // LineWidth 0 means that the width is given by the older line fields, so OuterLineWidth takes
    // its place.
    const sal_uInt32 width = line.LineWidth ? line.LineWidth : sal_uInt32(line.OuterLineWidth);
    if (width == 0) return Variant(2);
    // The bands are in hundredths of a millimetre: 1 to 13 give 1, 14 to 39 give 2, 40 to 65 give
    // -4138, and 66 or more give 4.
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
        // A style already marked in the same edit is kept unless it is kNone: LineStyle -4119
        // followed by Weight 4 leaves style -4119 with weight 4 there.
        if (!(f.set & (Format::BorderStyle << edge_)) || f.borderStyle[edge_] == kNone) {
            f.set |= Format::BorderStyle << edge_;
            f.borderStyle[edge_] = 1;
        }
        f.set |= Format::BorderWeight << edge_;
        f.borderWeight[edge_] = code;
    });
}

}  // namespace calc
