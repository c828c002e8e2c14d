/*
 * Measures stored cells to set column widths, drops row heights that were set, and works out the
 * block an autofilter covers. Column fitting passes the area's stored cells once through a width
 * cache that lives for one call, keeps the widest result per column, then writes the widths to the
 * sheet. The filter area comes either from growing a single cell outwards over filled neighbours
 * or from trimming a larger area to the used cells. The cell store is only read here.
 */
#include "auto_fit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "automation/translation.h"
#include "cell_format.h"
#include "spreadsheet/rules.h"
#include "text_metrics.h"

namespace spreadsheet {

namespace {

// Widths of cell values in pixels as they show. Texts are summed from their fonts' cached
// advances; numbers, dates and booleans are formatted and measured once per value and style (a
// column of ages or dates repeats few values).
class ValueWidths {
  public:
    explicit ValueWidths(const StyleTable& styles) : styles_(styles), values_(1 << 14) {}
    double of(const writers::CellView& cell) {
        const TextMetrics::Font font = fontOf(cell.style);
        if (cell.kind == writers::CellKind::Text) return TextMetrics::textWidth(font, cell.text);
        // The kind and the boolean are mixed into the key because a boolean's view carries no
        // number of its own: without them true and false under one style would share a width.
        const uint64_t bits = std::bit_cast<uint64_t>(cell.number) ^ uint64_t(cell.kind) << 61 ^
                              uint64_t(cell.boolean) << 60;
        // Multiplying spreads the key and the shift by 50 leaves 14 bits, an index into the 1 <<
        // 14 slots. Each key has one slot, so a collision simply overwrites the older width, which
        // is formatted again if needed.
        Slot& slot = values_[((bits ^ bits >> 29) * 0x9E3779B97F4A7C15ull) >> 50];
        if (slot.style != cell.style || slot.bits != bits) {
            slot = Slot{bits, cell.style,
                        TextMetrics::textWidth(font, formatCell(cell, styles_.at(cell.style)))};
        }
        return slot.width;
    }

  private:
    struct Slot {
        uint64_t bits = 0;
        // No stored cell has this style, as the store keeps styles in 16 bits, so an unused slot
        // cannot match.
        uint32_t style = ~uint32_t(0);
        double width = 0;
    };
    TextMetrics::Font fontOf(uint32_t style) {
        // Fonts are looked up once per style, on first use; a null face marks a style not looked
        // up yet.
        if (style >= fonts_.size()) fonts_.resize(style + 1, TextMetrics::Font{nullptr, 0});
        if (!fonts_[style].face)
            fonts_[style] = TextMetrics::instance().font(measured(styles_.at(style).font));
        return fonts_[style];
    }

    const StyleTable& styles_;
    std::vector<TextMetrics::Font> fonts_;
    std::vector<Slot> values_;
};

bool filled(const CellStore& cells, int64_t row, int64_t col) {
    // Callers probe one step beyond a region, so row 0 or kMaxRows + 1 can arrive here; signed
    // 64-bit coordinates let both count as not filled.
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols) return false;
    return cells.view(uint32_t(row), uint32_t(col)).kind != writers::CellKind::Empty;
}

bool anyFilledInRow(const CellStore& cells, int64_t row, int64_t c1, int64_t c2) {
    for (int64_t c = c1; c <= c2; ++c)
        if (filled(cells, row, c)) return true;
    return false;
}

bool anyFilledInCol(const CellStore& cells, int64_t col, int64_t r1, int64_t r2) {
    for (int64_t r = r1; r <= r2; ++r)
        if (filled(cells, r, col)) return true;
    return false;
}

// The block of filled cells around a cell, reaching over diagonals as the classic model does.
writers::CellArea currentRegion(const CellStore& cells, writers::CellArea a) {
    int64_t r1 = a.firstRow, c1 = a.firstCol, r2 = a.lastRow, c2 = a.lastCol;
    for (bool grown = true; grown;) {
        // Each side moves by at most one per pass, and passes repeat until none moves. The probes
        // reach one cell past the corners: from B2 with only C3 filled, row 3 is probed over A to
        // C and taken, then column C, giving B2:C3.
        grown = false;
        if (anyFilledInRow(cells, r1 - 1, c1 - 1, c2 + 1)) --r1, grown = true;
        if (anyFilledInRow(cells, r2 + 1, c1 - 1, c2 + 1)) ++r2, grown = true;
        if (anyFilledInCol(cells, c1 - 1, r1 - 1, r2 + 1)) --c1, grown = true;
        if (anyFilledInCol(cells, c2 + 1, r1 - 1, r2 + 1)) ++c2, grown = true;
    }
    return writers::CellArea{uint32_t(r1), uint32_t(c1), uint32_t(r2), uint32_t(c2)};
}

// Whether the cell is a header cell of the autofilter, which carries its drop-down button.
bool carriesFilterButton(const std::optional<writers::CellArea>& filter,
                         const writers::CellView& cell) {
    return filter && cell.row == filter->firstRow && cell.col >= filter->firstCol &&
           cell.col <= filter->lastCol;
}

}  // namespace

void autoFitColumns(Workbook& book, Sheet& sheet, const writers::CellArea& area) {
    const StyleTable& styles = book.styles();
    const CellStore& cells = sheet.cells();
    // Clipping to the stored columns and rows keeps an area of whole columns from walking rows
    // that hold no cells.
    const uint32_t lastCol = std::min<uint32_t>(area.lastCol, cells.colHighWater());
    const auto lastRow = static_cast<uint32_t>(std::min<size_t>(area.lastRow, cells.rowCount()));
    // -1 means no value seen. An empty text still measures 0 or more, so its column is fitted, not
    // reset.
    std::vector<double> widest(area.lastCol - area.firstCol + 1, -1);
    ValueWidths widths(styles);
    const double digit = TextMetrics::instance().digitWidth(measured(styles.at(0).font));
    const double button = kFilterButtonCharacters * digit;
    for (uint32_t r = area.firstRow; r <= lastRow; ++r)
        cells.forEachInRow(r, area.firstCol, lastCol, [&](const writers::CellView& cell) {
            if (cell.kind == writers::CellKind::Empty) return;
            double& w = widest[cell.col - area.firstCol];
            const double extra = carriesFilterButton(sheet.autoFilter(), cell) ? button : 0;
            w = std::max(w, widths.of(cell) + extra);
        });
    // This runs to the area's own last column, not the clipped one, so columns beyond the stored
    // cells are reset too.
    for (uint32_t c = area.firstCol; c <= area.lastCol; ++c) {
        double w = widest[c - area.firstCol];
        if (w < 0)
            sheet.resetColumnWidth(int32_t(c));
        else
            sheet.setColumnWidth(int32_t(c), text_metrics::fittedCharacters(w, digit));
    }
}

void autoFitRows(Sheet& sheet, const writers::CellArea& area) {
    for (uint32_t r = area.firstRow; r <= area.lastRow; ++r) {
        if (!sheet.rowHeightSet(int32_t(r))) continue;
        sheet.resetRowHeight(int32_t(r));
    }
}

writers::CellArea filterArea(const Sheet& sheet, writers::CellArea area) {
    const CellStore& cells = sheet.cells();
    if (area.firstRow == area.lastRow && area.firstCol == area.lastCol) {
        area = currentRegion(cells, area);
        // A lone filled cell is accepted as its own area; only an empty one that found no
        // neighbours fails.
        if (area.firstRow == area.lastRow && area.firstCol == area.lastCol &&
            !filled(cells, area.firstRow, area.firstCol))
            fail(automation::arg(EXCELDATOS_TR("spreadsheet",
                                               "AutoFilter needs a range with data: the cell %1 "
                                               "and those around it are empty"),
                                 {cellAddress(int32_t(area.firstRow), int32_t(area.firstCol))}));
        return area;
    }
    // With data down to row 20, rows 1 to 1000 become 1 to 20. The outer max keeps the area at
    // least one row high when the data ends above it: rows 50 to 60 become row 50 alone.
    area.lastRow = std::max(area.firstRow, std::min(area.lastRow, cells.lastRow()));
    area.lastCol = std::max(area.firstCol, std::min(area.lastCol, cells.lastCol()));
    return area;
}

}  // namespace spreadsheet
