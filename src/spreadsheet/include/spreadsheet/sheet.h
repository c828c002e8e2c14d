#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/cell_store.h"
#include "surface/rules.h"

namespace spreadsheet {

class StyleTable;

inline constexpr double kDefaultColumnWidth = 8.43;  // characters
using surface::kMaxColumnWidth;
using surface::kMaxRowHeight;

// What the sheet's window keeps, as the classic model counts it: the first visible row and
// column, the split (rows above it and columns left of it, counted from the first visible ones;
// 0 for none) and whether the panes left and above the split are frozen.
struct WindowState {
    int32_t scrollRow = 1;
    int32_t scrollCol = 1;
    int32_t splitRow = 0;
    int32_t splitCol = 0;
    bool frozen = false;
    bool operator==(const WindowState&) const = default;
};

// One worksheet of a workbook: its name, its cells, its own active cell (A1 at first), the
// widths, heights and formats of its columns and rows, its window and its autofilter.
class Sheet {
  public:
    explicit Sheet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    CellStore& cells() { return cells_; }
    const CellStore& cells() const { return cells_; }

    int32_t activeRow() const { return activeRow_; }
    int32_t activeCol() const { return activeCol_; }
    void setActiveCell(int32_t row, int32_t col) {
        activeRow_ = row;
        activeCol_ = col;
    }

    // Column widths in characters of the default font's digit "0"; checked by the caller.
    double columnWidth(int32_t col) const;
    bool columnWidthSet(int32_t col) const;
    void setColumnWidth(int32_t col, double width);
    void resetColumnWidth(int32_t col);

    // Row heights in points. A row without a set height follows the largest font in it.
    double rowHeight(const StyleTable& styles, int32_t row) const;
    std::optional<double> rowHeightSet(int32_t row) const;
    void setRowHeight(int32_t row, double points);
    void resetRowHeight(int32_t row);

    // Whole-column and whole-row formats (style indices, 0 for none). A cell without a stored
    // style shows its row's format, else its column's.
    uint32_t columnStyle(int32_t col) const { return at(colStyles_, col); }
    uint32_t rowStyle(int32_t row) const { return at(rowStyles_, row); }
    void setColumnStyle(int32_t col, uint32_t style) { put(colStyles_, col, style); }
    void setRowStyle(int32_t row, uint32_t style) { put(rowStyles_, row, style); }
    bool hasLineStyles() const { return !colStyles_.empty() || !rowStyles_.empty(); }
    // The style a cell that is not stored shows.
    uint32_t lineStyle(int32_t row, int32_t col) const {
        if (!hasLineStyles()) return 0;
        uint32_t r = rowStyle(row);
        return r ? r : columnStyle(col);
    }
    // The highest row and column with a format of their own (0 for none).
    int32_t lastStyledRow() const { return static_cast<int32_t>(rowStyles_.size()); }
    int32_t lastStyledCol() const { return static_cast<int32_t>(colStyles_.size()); }

    WindowState& window() { return window_; }
    const WindowState& window() const { return window_; }

    const std::optional<writers::CellArea>& autoFilter() const { return autoFilter_; }
    void setAutoFilter(std::optional<writers::CellArea> area) { autoFilter_ = area; }

    // The layout the file writers store; row heights that follow fonts need the styles.
    writers::SheetLayout layout(const StyleTable& styles) const;

  private:
    static uint32_t at(const std::vector<uint32_t>& v, int32_t i) {
        return i >= 1 && static_cast<size_t>(i) <= v.size() ? v[i - 1] : 0;
    }
    static void put(std::vector<uint32_t>& v, int32_t i, uint32_t value);

    std::string name_;
    CellStore cells_;
    int32_t activeRow_ = 1;
    int32_t activeCol_ = 1;
    std::vector<double> colWidths_;  // by column - 1; negative: not set
    std::vector<float> rowHeights_;  // by row - 1; negative: not set
    std::vector<uint32_t> colStyles_;
    std::vector<uint32_t> rowStyles_;
    WindowState window_;
    std::optional<writers::CellArea> autoFilter_;
};

}  // namespace spreadsheet
