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
#include <cmath>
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
    FontDescription font;
    sal_Int32 numberFormat = 0;
};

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
    look.font = {fromUno(name), height, weight > css::awt::FontWeight::NORMAL,
                 slant == css::awt::FontSlant_ITALIC || slant == css::awt::FontSlant_OBLIQUE};
    return look;
}

// The font of the document's default cell style: ColumnWidth counts its digit.
FontDescription defaultFont(const Reference<css::frame::XModel>& model) {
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
    Reference<css::sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY_THROW);
    cursor->gotoEndOfUsedArea(false);
    return Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
               ->getRangeAddress()
               .EndRow +
           1;
}

// Numbers as Calc shows them in their formats, each value and format asked once.
class NumberTexts {
  public:
    NumberTexts(const Reference<css::uno::XComponentContext>& context,
                const Reference<css::frame::XModel>& model)
        : formatter_(css::util::NumberFormatter::create(context)) {
        formatter_->attachNumberFormatsSupplier(
            Reference<css::util::XNumberFormatsSupplier>(model, UNO_QUERY_THROW));
    }
    const std::string& of(sal_Int32 format, double value) {
        auto [it, added] = texts_.try_emplace({format, value});
        if (added) it->second = fromUno(formatter_->convertNumberToString(format, value));
        return it->second;
    }

  private:
    Reference<css::util::XNumberFormatter2> formatter_;
    std::map<std::pair<sal_Int32, double>, std::string> texts_;
};

}  // namespace

void fitColumnWidths(const Reference<css::uno::XComponentContext>& context, const CellArea& area,
                     const Reference<css::beans::XPropertySet>& filter, double digitWidthUnit) {
    CellArea used = area;
    const int32_t last = std::min(area.lastRow(), lastUsedRow(area.sheet.sheet));
    if (last < area.row) return;
    used.rows = last - area.row + 1;
    Reference<css::table::XCellRange> range = used.range();
    const Sequence<Sequence<Any>> data =
        Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();

    // The look of every cell, from the blocks of one format.
    std::vector<CellLook> looks;
    std::vector<uint32_t> lookOfCell(size_t(used.rows) * used.cols, 0);
    Reference<css::container::XIndexAccess> blocks(
        Reference<css::sheet::XCellFormatRangesSupplier>(range, UNO_QUERY_THROW)
            ->getCellFormatRanges(),
        UNO_QUERY_THROW);
    for (sal_Int32 b = 0, n = blocks->getCount(); b < n; ++b) {
        Reference<css::beans::XPropertySet> block(blocks->getByIndex(b), UNO_QUERY_THROW);
        looks.push_back(lookOf(block));
        const css::table::CellRangeAddress a =
            Reference<css::sheet::XCellRangeAddressable>(block, UNO_QUERY_THROW)->getRangeAddress();
        for (sal_Int32 r = a.StartRow; r <= a.EndRow; ++r)
            for (sal_Int32 c = a.StartColumn; c <= a.EndColumn; ++c)
                lookOfCell[size_t(r - (used.row - 1)) * used.cols + (c - (used.col - 1))] =
                    static_cast<uint32_t>(looks.size() - 1);
    }

    // The header cells of the autofilter carry its drop-down button.
    css::table::CellRangeAddress filterArea{};
    const bool filterOn = filtered(filter);
    if (filterOn)
        filterArea = Reference<css::sheet::XDatabaseRange>(filter, UNO_QUERY_THROW)->getDataArea();

    TextMetrics& metrics = TextMetrics::instance();
    const double digit = metrics.digitWidth(defaultFont(area.sheet.model));
    NumberTexts numbers(context, area.sheet.model);
    Reference<css::table::XColumnRowRange> lines(range, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> columns(lines->getColumns(), UNO_QUERY_THROW);
    for (int32_t c = 0; c < used.cols; ++c) {
        double widest = -1;
        for (int32_t r = 0; r < used.rows; ++r) {
            const Any& value = data[r][c];
            const CellLook& look = looks[lookOfCell[size_t(r) * used.cols + c]];
            OUString text;
            double number = 0;
            double width = 0;
            if (value >>= text) {
                if (text.isEmpty()) continue;
                width = metrics.textWidth(look.font, fromUno(text));
            } else if (value >>= number) {
                width = metrics.textWidth(look.font, numbers.of(look.numberFormat, number));
            } else {
                continue;
            }
            const int32_t row = used.row - 1 + r, col = used.col - 1 + c;
            if (filterOn && row == filterArea.StartRow && col >= filterArea.StartColumn &&
                col <= filterArea.EndColumn)
                width += text_metrics::kFilterButtonCharacters * digit;
            widest = std::max(widest, width);
        }
        if (widest < 0) continue;
        const double characters = text_metrics::fittedCharacters(widest, digit);
        Reference<css::beans::XPropertySet>(columns->getByIndex(c), UNO_QUERY_THROW)
            ->setPropertyValue(
                "Width", Any(static_cast<sal_Int32>(std::lround(characters * digitWidthUnit))));
    }
}

}  // namespace calc
