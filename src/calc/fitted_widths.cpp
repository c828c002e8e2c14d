/*
 * Sets the column widths of a block so that its values fit. The block is first cut down to the
 * sheet's used rows, then its values are read in one call and its fonts and number formats in
 * blocks of equal formatting. For each column the widest value in pixels is found, with the
 * autofilter button added on the header row, and turned into characters and then into Calc's unit.
 * Calc formats the numbers, while TextMetrics measures all texts in this process. The UNO calls
 * are made directly, without Session::run() or a flush, so puts still queued at that moment are
 * not measured.
 */
#include "fitted_widths.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/sheet/XCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XDatabaseRange.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/util/NumberFormatter.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "text_metrics/column_fit.h"
#include "text_metrics/text_metrics.h"

namespace calc {

using css::uno::Any;
using text_metrics::FontDescription;
using text_metrics::TextMetrics;

namespace {

// What a block of cells of one format shows its values with.
struct CellLook {
    // The starting value matters: a number format that cannot be read stays 0.
    FontDescription font;
    sal_Int32 numberFormat = 0;
};

// Each `>>=` leaves its variable alone when the property holds no value of that type, so the
// defaults set here (size 10, normal weight, upright) are what such a block is measured with.
CellLook lookOf(const Reference<css::beans::XPropertySet>& cells) {
    CellLook look;
    OUString name;
    float height = 10, weight = css::awt::FontWeight::NORMAL;
    css::awt::FontSlant slant = css::awt::FontSlant_NONE;
    cells->getPropertyValue("CharFontName") >>= name;
    cells->getPropertyValue("CharHeight") >>= height;
    cells->getPropertyValue("CharWeight") >>= weight;
    cells->getPropertyValue("CharPosture") >>= slant;
    cells->getPropertyValue("NumberFormat") >>= look.numberFormat;
    // A weight above NORMAL (100) counts as bold, so a semibold 110 does too, while a light 75
    // does not. Only the two forward slants count as italic.
    look.font = {fromUno(name), height, weight > css::awt::FontWeight::NORMAL,
                 slant == css::awt::FontSlant_ITALIC || slant == css::awt::FontSlant_OBLIQUE};
    return look;
}

// The font of the document's default cell style: ColumnWidth counts its digit.
FontDescription defaultFont(const Reference<css::frame::XModel>& model) {
    // Goes by the style family and the style's name, and throws when either is not there, so no
    // column is fitted with a guessed digit width.
    Reference<css::container::XNameAccess> styles(
        Reference<css::style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)
            ->getStyleFamilies()
            ->getByName("CellStyles"),
        UNO_QUERY_THROW);
    return lookOf(
               Reference<css::beans::XPropertySet>(styles->getByName("Default"), UNO_QUERY_THROW))
        .font;
}

// The last used row of the sheet, 1-based.
int32_t lastUsedRow(const Reference<css::sheet::XSpreadsheet>& sheet) {
    // A cursor made without a range covers the whole sheet.
    Reference<css::sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY_THROW);
    // With false the cursor is moved rather than stretched, so its address is the last used cell
    // alone. EndRow counts from 0: a sheet used down to row 12 gives 11, and 12 is returned.
    cursor->gotoEndOfUsedArea(false);
    return Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
               ->getRangeAddress()
               .EndRow +
           1;
}

// Numbers as Calc shows them in their formats, each value and format asked once.
class NumberTexts {
  public:
    // The formatter has to be given the document's own formats before of() is called, because the
    // format keys found in the cells mean something only in that document.
    NumberTexts(const Reference<css::uno::XComponentContext>& context,
                const Reference<css::frame::XModel>& model)
        : formatter_(css::util::NumberFormatter::create(context)) {
        formatter_->attachNumberFormatsSupplier(
            Reference<css::util::XNumberFormatsSupplier>(model, UNO_QUERY_THROW));
    }
    // The reference stays valid while this object lives, since a std::map does not move its
    // entries when others are added.
    const std::string& of(sal_Int32 format, double value) {
        // The key holds the format as well as the value, because the same number can read
        // differently in two cells: 0.5 may be shown as 0.5 in one and as 50% in another.
        auto [it, added] = texts_.try_emplace({format, value});
        if (added) it->second = fromUno(formatter_->convertNumberToString(format, value));
        return it->second;
    }

  private:
    Reference<css::util::XNumberFormatter2> formatter_;
    std::map<std::pair<sal_Int32, double>, std::string> texts_;
};

// The look of every cell of a range, from its blocks of one format.
class RangeLooks {
  public:
    // `range` and `area` must describe the same cells: the table is sized from the area and filled
    // from the blocks of the range. Cells start at look 0 until a block claims them.
    RangeLooks(const Reference<css::table::XCellRange>& range, const CellArea& area)
        : cols_(area.cols), ofCell_(size_t(area.rows) * area.cols, 0) {
        Reference<css::container::XIndexAccess> blocks(
            Reference<css::sheet::XCellFormatRangesSupplier>(range, UNO_QUERY_THROW)
                ->getCellFormatRanges(),
            UNO_QUERY_THROW);
        for (sal_Int32 b = 0, n = blocks->getCount(); b < n; ++b) {
            Reference<css::beans::XPropertySet> block(blocks->getByIndex(b), UNO_QUERY_THROW);
            looks_.push_back(lookOf(block));
            const css::table::CellRangeAddress a =
                Reference<css::sheet::XCellRangeAddressable>(block, UNO_QUERY_THROW)
                    ->getRangeAddress();
            // Block addresses count from 0 on the whole sheet, the area from 1, and the table from
            // the area's corner. In an area four columns wide starting at B3, cell C5 has r = 4
            // and c = 2, which gives (4 - 2) * 4 + (2 - 1) = entry 9.
            for (sal_Int32 r = a.StartRow; r <= a.EndRow; ++r)
                for (sal_Int32 c = a.StartColumn; c <= a.EndColumn; ++c)
                    ofCell_[size_t(r - (area.row - 1)) * cols_ + (c - (area.col - 1))] =
                        static_cast<uint32_t>(looks_.size() - 1);
        }
    }
    // Takes a row and column counted from 0 within the area, as the data array does, not sheet
    // positions.
    const CellLook& at(int32_t r, int32_t c) const {
        return looks_[ofCell_[size_t(r) * cols_ + c]];
    }

  private:
    int32_t cols_;
    std::vector<CellLook> looks_;
    // One index into looks_ per cell, row after row, so that a font shared by thousands of cells
    // is stored once per block.
    std::vector<uint32_t> ofCell_;
};

// Numbers are formatted by Calc, one remote call per value: of a column's numbers only those
// with the longest plain form are measured, which the widest shown one is among.
constexpr size_t kMeasuredNumbers = 64;

// Counts the characters of the shortest form that reads back as the same double: 1234.5 gives 6.
// That form needs at most 24 characters, so the buffer always holds it. No remote call is made,
// which makes this cheap enough for every number of a column.
size_t plainLength(double number) {
    char buffer[32];
    return std::to_chars(buffer, buffer + sizeof buffer, number).ptr - buffer;
}

// The widest value of column c of the data, in pixels; -1 when it has none. `extra` gives what
// a cell needs beside its text.
double widestInColumn(const Sequence<Sequence<Any>>& data, int32_t c, const RangeLooks& looks,
                      NumberTexts& numbers, const std::function<double(int32_t)>& extra) {
    TextMetrics& metrics = TextMetrics::instance();
    // Starts below zero so that a column without values differs from one whose values are shown
    // with no width at all, which gives 0 and is still fitted.
    double widest = -1;
    std::vector<std::pair<size_t, int32_t>> numberRows;  // plain length, row
    for (int32_t r = 0; r < data.getLength(); ++r) {
        OUString text;
        double number = 0;
        // Texts are measured at once, since they need no formatting by Calc. Anything that is
        // neither text nor number, and any empty text, adds nothing to the width.
        if (data[r][c] >>= text) {
            if (!text.isEmpty())
                widest = std::max(widest,
                                  metrics.textWidth(looks.at(r, c).font, fromUno(text)) + extra(r));
        } else if (data[r][c] >>= number) {
            numberRows.emplace_back(plainLength(number), r);
        }
    }
    const size_t measured = std::min(numberRows.size(), kMeasuredNumbers);
    // Only the first `measured` entries have to be in order. With 1000 numbers the 64 longest come
    // to the front and the other 936 are never sent to Calc; with 10 numbers all are measured.
    std::partial_sort(numberRows.begin(), numberRows.begin() + measured, numberRows.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < measured; ++i) {
        const int32_t r = numberRows[i].second;
        double number = 0;
        // The number is read again from the data, since numberRows carries only its length and
        // row.
        data[r][c] >>= number;
        const CellLook& look = looks.at(r, c);
        widest = std::max(
            widest, metrics.textWidth(look.font, numbers.of(look.numberFormat, number)) + extra(r));
    }
    return widest;
}

}  // namespace

void fitColumnWidths(const Reference<css::uno::XComponentContext>& context, const CellArea& area,
                     const Reference<css::beans::XPropertySet>& filter, double digitWidthUnit) {
    CellArea used = area;
    // Given whole columns, an area reaches down to row 1048576; cutting it at the last used row
    // keeps the data array and the table of looks small. An area that starts below the used rows
    // has nothing to fit, and all its columns keep their widths.
    const int32_t last = std::min(area.lastRow(), lastUsedRow(area.sheet.sheet));
    if (last < area.row) return;
    used.rows = last - area.row + 1;
    Reference<css::table::XCellRange> range = used.range();
    const Sequence<Sequence<Any>> data =
        Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
    const RangeLooks looks(range, used);

    // The header cells of the autofilter carry its drop-down button.
    const double digit = TextMetrics::instance().digitWidth(defaultFont(area.sheet.model));
    // Stays all zero when the filter is off, so it must not be looked at without filterOn.
    css::table::CellRangeAddress filterArea{};
    const bool filterOn = filtered(filter);
    if (filterOn)
        filterArea = Reference<css::sheet::XDatabaseRange>(filter, UNO_QUERY_THROW)->getDataArea();

    // Shared by all columns, so a value repeated in another column with the same format is not
    // formatted again.
    NumberTexts numbers(context, area.sheet.model);
    Reference<css::container::XIndexAccess> columns(
        Reference<css::table::XColumnRowRange>(range, UNO_QUERY_THROW)->getColumns(),
        UNO_QUERY_THROW);
    for (int32_t c = 0; c < used.cols; ++c) {
        const int32_t col = used.col - 1 + c;
        // Compares columns and, below, rows, but not sheets, so `filter` has to belong to the
        // area's own sheet.
        const bool buttons =
            filterOn && col >= filterArea.StartColumn && col <= filterArea.EndColumn;
        // `r` counts from 0 within the area: with an area starting at row 5, r = 0 is sheet row 4
        // counted from 0, and it gets the button's width only if the filter's header is that row.
        const double widest = widestInColumn(data, c, looks, numbers, [&](int32_t r) {
            return buttons && used.row - 1 + r == filterArea.StartRow
                       ? text_metrics::kFilterButtonCharacters * digit
                       : 0.0;
        });
        if (widest < 0) continue;
        const double characters = text_metrics::fittedCharacters(widest, digit);
        // Width is a whole number of 1/100 mm, hence the rounding: 10.5 characters at 200 units
        // each become 2100, which is 21 mm.
        Reference<css::beans::XPropertySet>(columns->getByIndex(c), UNO_QUERY_THROW)
            ->setPropertyValue(
                "Width", Any(static_cast<sal_Int32>(std::lround(characters * digitWidthUnit))));
    }
}

}  // namespace calc
