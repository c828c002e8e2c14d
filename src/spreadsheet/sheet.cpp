/*
 * Keeps the column widths, row heights and styles of a sheet and turns them into the layout the
 * writers take. Vectors are indexed by number minus one and reach only as far as needed: a
 * negative size means not set, and style 0 is the default. Removing an entry trims the unset tail,
 * so the vector lengths tell layout how far to look. Rows without a set height get theirs from the
 * fonts they use.
 */
#include "spreadsheet/sheet.h"

#include <algorithm>

#include "spreadsheet/style_table.h"
#include "text_metrics.h"

namespace spreadsheet {

double Sheet::columnWidth(int32_t col) const {
    if (col >= 1 && static_cast<size_t>(col) <= colWidths_.size() && colWidths_[col - 1] >= 0)
        return colWidths_[col - 1];
    return kDefaultColumnWidth;
}

bool Sheet::columnWidthSet(int32_t col) const {
    return col >= 1 && static_cast<size_t>(col) <= colWidths_.size() && colWidths_[col - 1] >= 0;
}

// Columns skipped by the growth are filled with -1, so they still read as the default width. The
// column must be at least 1, and a negative width would read as not set.
void Sheet::setColumnWidth(int32_t col, double width) {
    if (static_cast<size_t>(col) > colWidths_.size()) colWidths_.resize(col, -1);
    colWidths_[col - 1] = width;
}

// Trimming goes on past this column: with only columns 2 and 5 set, resetting 5 shortens the
// vector to 2 entries.
void Sheet::resetColumnWidth(int32_t col) {
    if (static_cast<size_t>(col) <= colWidths_.size()) colWidths_[col - 1] = -1;
    while (!colWidths_.empty() && colWidths_.back() < 0) colWidths_.pop_back();
}

std::optional<double> Sheet::rowHeightSet(int32_t row) const {
    if (row >= 1 && static_cast<size_t>(row) <= rowHeights_.size() && rowHeights_[row - 1] >= 0)
        return rowHeights_[row - 1];
    return std::nullopt;
}

void Sheet::setRowHeight(int32_t row, double points) {
    if (static_cast<size_t>(row) > rowHeights_.size()) rowHeights_.resize(row, -1);
    // Heights are stored as float, so a value may read back slightly rounded.
    rowHeights_[row - 1] = static_cast<float>(points);
}

void Sheet::resetRowHeight(int32_t row) {
    if (static_cast<size_t>(row) <= rowHeights_.size()) rowHeights_[row - 1] = -1;
    while (!rowHeights_.empty() && rowHeights_.back() < 0) rowHeights_.pop_back();
}

// Zero is the same as having no entry. Writing 0 past the end therefore does nothing, and clearing
// the last entry also drops the zeros before it: {4, 0, 7} with entry 3 set to 0 becomes {4}.
void Sheet::put(std::vector<uint32_t>& v, int32_t i, uint32_t value) {
    if (static_cast<size_t>(i) > v.size()) {
        if (value == 0) return;
        v.resize(i, 0);
    }
    v[i - 1] = value;
    while (!v.empty() && v.back() == 0) v.pop_back();
}

namespace {

// Row heights that follow fonts, one per style, computed when first asked.
class FontHeights {
  public:
    // Keeps a reference to the style table, so it must not outlive it.
    explicit FontHeights(const StyleTable& styles) : styles_(styles) {}
    double of(uint32_t style) {
        if (style >= heights_.size()) heights_.resize(style + 1, -1);
        // A negative height marks a style not yet measured; each style is measured once per
        // FontHeights object.
        if (heights_[style] < 0)
            heights_[style] = TextMetrics::instance().rowHeight(measured(styles_.at(style).font));
        return heights_[style];
    }

  private:
    const StyleTable& styles_;
    std::vector<double> heights_;
};

// The height of a row without a set height: that of its largest font.
double fontRowHeight(const Sheet& sheet, FontHeights& heights, int32_t row) {
    // Starts from the row's own style, so a row without cells still has a height.
    double height = heights.of(sheet.rowStyle(row));
    sheet.cells().forEachStyleInRow(
        row, [&](uint32_t, uint32_t style) { height = std::max(height, heights.of(style)); });
    return height;
}

}  // namespace

// The cache of font heights lives for this one call; layout shares a single one over all its rows
// instead.
double Sheet::rowHeight(const StyleTable& styles, int32_t row) const {
    if (auto set = rowHeightSet(row)) return *set;
    FontHeights heights(styles);
    return fontRowHeight(*this, heights, row);
}

// Lists only what differs from the defaults, with columns joined into runs and rows one by one.
writers::SheetLayout Sheet::layout(const StyleTable& styles) const {
    writers::SheetLayout out;
    FontHeights heights(styles);
    out.defaultRowHeight = heights.of(0);
    size_t cols = std::max(colWidths_.size(), colStyles_.size());
    for (size_t c = 1; c <= cols; ++c) {
        auto col = static_cast<int32_t>(c);
        writers::ColumnLayout entry{static_cast<uint32_t>(c), static_cast<uint32_t>(c),
                                    columnWidth(col), columnWidthSet(col), columnStyle(col)};
        // A skipped column also ends a run, because the next entry no longer starts at last + 1.
        if (!entry.widthSet && entry.style == 0) continue;
        if (!out.columns.empty()) {
            writers::ColumnLayout& last = out.columns.back();
            // Columns 2, 3 and 4 with the same width, flag and style become one entry from 2 to 4.
            // With column 3 at its defaults there are two, 2 to 2 and 4 to 4.
            if (last.last + 1 == entry.first && last.width == entry.width &&
                last.widthSet == entry.widthSet && last.style == entry.style) {
                last.last = entry.last;
                continue;
            }
        }
        out.columns.push_back(entry);
    }
    // A row may matter for its cells, its height or its style, so the longest of the three sets
    // the end.
    size_t rows = std::max({cells_.rowCount(), rowHeights_.size(), rowStyles_.size()});
    for (size_t r = 1; r <= rows; ++r) {
        auto row = static_cast<int32_t>(r);
        auto set = rowHeightSet(row);
        double height = set ? *set : fontRowHeight(*this, heights, row);
        uint32_t style = rowStyle(row);
        // Exact comparison works here because both heights come from the same FontHeights cache. A
        // row with neither height nor style is still listed when a larger font in a cell makes it
        // taller.
        if (!set && style == 0 && height == out.defaultRowHeight) continue;
        out.rows.push_back(
            writers::RowLayout{static_cast<uint32_t>(r), height, set.has_value(), style});
    }
    out.topRow = static_cast<uint32_t>(window_.scrollRow);
    out.leftCol = static_cast<uint32_t>(window_.scrollCol);
    if (window_.frozen) {
        out.frozenRows = static_cast<uint32_t>(window_.splitRow);
        out.frozenCols = static_cast<uint32_t>(window_.splitCol);
    }
    out.autoFilter = autoFilter_;
    return out;
}

}  // namespace spreadsheet
