#include "auto_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "cell_format.h"
#include "spreadsheet/rules.h"
#include "text_metrics.h"

namespace spreadsheet {

namespace {

// Pixels kept free beside the widest text, so that it never touches the grid line.
constexpr double kTextMargin = 3;

// Widths of cell texts in pixels, each distinct text measured once per style.
class TextWidths {
  public:
    explicit TextWidths(const StyleTable& styles) : styles_(styles) {}
    double of(const CellView& cell) {
        const CellStyle& style = styles_.at(cell.style);
        if (cell.kind != CellKind::Text)
            return metrics_.textWidth(style.font, formatCell(cell, style));
        key_.assign(cell.text);
        key_.append(reinterpret_cast<const char*>(&cell.style), sizeof cell.style);
        auto [it, added] = measured_.try_emplace(key_, 0.0);
        if (added) it->second = metrics_.textWidth(style.font, cell.text);
        return it->second;
    }

  private:
    const StyleTable& styles_;
    TextMetrics& metrics_ = TextMetrics::instance();
    std::unordered_map<std::string, double> measured_;
    std::string key_;
};

bool filled(const CellStore& cells, int64_t row, int64_t col) {
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols) return false;
    return cells.view(uint32_t(row), uint32_t(col)).kind != CellKind::Empty;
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
CellArea currentRegion(const CellStore& cells, CellArea a) {
    int64_t r1 = a.firstRow, c1 = a.firstCol, r2 = a.lastRow, c2 = a.lastCol;
    for (bool grown = true; grown;) {
        grown = false;
        if (anyFilledInRow(cells, r1 - 1, c1 - 1, c2 + 1)) --r1, grown = true;
        if (anyFilledInRow(cells, r2 + 1, c1 - 1, c2 + 1)) ++r2, grown = true;
        if (anyFilledInCol(cells, c1 - 1, r1 - 1, r2 + 1)) --c1, grown = true;
        if (anyFilledInCol(cells, c2 + 1, r1 - 1, r2 + 1)) ++c2, grown = true;
    }
    return CellArea{uint32_t(r1), uint32_t(c1), uint32_t(r2), uint32_t(c2)};
}

}  // namespace

void autoFitColumns(Workbook& book, Sheet& sheet, const CellArea& area) {
    const StyleTable& styles = book.styles();
    const CellStore& cells = sheet.cells();
    const uint32_t lastCol = std::min<uint32_t>(area.lastCol, cells.colHighWater());
    const auto lastRow = static_cast<uint32_t>(std::min<size_t>(area.lastRow, cells.rowCount()));
    std::vector<double> widest(area.lastCol - area.firstCol + 1, -1);
    TextWidths widths(styles);
    for (uint32_t r = area.firstRow; r <= lastRow; ++r)
        cells.forEachInRow(r, area.firstCol, lastCol, [&](const CellView& cell) {
            if (cell.kind == CellKind::Empty) return;
            double& w = widest[cell.col - area.firstCol];
            w = std::max(w, widths.of(cell));
        });
    const double digit = TextMetrics::instance().digitWidth(styles.at(0).font);
    for (uint32_t c = area.firstCol; c <= area.lastCol; ++c) {
        double w = widest[c - area.firstCol];
        if (w < 0)
            sheet.resetColumnWidth(int32_t(c));
        else
            sheet.setColumnWidth(
                int32_t(c),
                std::min(kMaxColumnWidth, columnCharacters(std::ceil(w) + kTextMargin, digit)));
    }
}

void autoFitRows(Sheet& sheet, const CellArea& area) {
    for (uint32_t r = area.firstRow; r <= area.lastRow; ++r) {
        if (!sheet.rowHeightSet(int32_t(r))) continue;
        sheet.resetRowHeight(int32_t(r));
    }
}

CellArea filterArea(const Sheet& sheet, CellArea area) {
    const CellStore& cells = sheet.cells();
    if (area.firstRow == area.lastRow && area.firstCol == area.lastCol) {
        area = currentRegion(cells, area);
        if (area.firstRow == area.lastRow && area.firstCol == area.lastCol &&
            !filled(cells, area.firstRow, area.firstCol))
            fail("AutoFilter needs a range with data: the cell " +
                 cellAddress(int32_t(area.firstRow), int32_t(area.firstCol)) +
                 " and those around it are empty");
        return area;
    }
    area.lastRow = std::max(area.firstRow, std::min(area.lastRow, cells.lastRow()));
    area.lastCol = std::max(area.firstCol, std::min(area.lastCol, cells.lastCol()));
    return area;
}

}  // namespace spreadsheet
