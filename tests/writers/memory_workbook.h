/*
 * Keeps a workbook in memory so that tests can build one cell by cell and give it to the writers
 * through the source interface. Adding a cell appends it, widens the sheet's extent and marks the
 * book unsorted; the next visit sorts the cells before handing them out. Sheets and styles are
 * known by the index returned when they are added, and these indexes are not checked.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "writers/workbook_source.h"

namespace writers::testing {

// A workbook held in vectors, as the writers see it.
class MemoryWorkbook : public WorkbookSource {
  public:
    // The kind tells which value counts; a date keeps its serial in number.
    struct Cell {
        uint32_t row = 0, col = 0;
        CellKind kind = CellKind::Empty;
        double number = 0;
        bool boolean = false;
        std::string text;
        uint32_t style = 0;
    };
    struct Sheet {
        std::string name;
        std::vector<Cell> cells;
        uint32_t lastRow = 0, lastCol = 0;
    };

    // Style 0 is there from the start, so cells put without a style have a valid one and the first
    // added style is 1.
    MemoryWorkbook() : styles_{CellStyle{}} {}

    int addSheet(const std::string& name) {
        sheets_.push_back({name, {}, 0, 0});
        return static_cast<int>(sheets_.size()) - 1;
    }
    uint32_t addStyle(const CellStyle& style) {
        styles_.push_back(style);
        return static_cast<uint32_t>(styles_.size() - 1);
    }
    void setActive(int sheet) { active_ = sheet; }
    void setLayout(int sheet, const SheetLayout& layout) { layouts_[sheet] = layout; }

    // Cells go in any order; they are visited row-major.
    Cell& put(int sheet, uint32_t row, uint32_t col, CellKind kind, uint32_t style = 0) {
        Sheet& s = sheets_[sheet];
        // A put only widens the extent: after setExtent to 10 rows, a cell in row 3 leaves it at
        // 10.
        s.lastRow = std::max(s.lastRow, row);
        s.lastCol = std::max(s.lastCol, col);
        sorted_ = false;
        s.cells.push_back({row, col, kind, 0, false, {}, style});
        // Good only until the next put on this sheet, which may move the cells, or the next visit,
        // which may reorder them.
        return s.cells.back();
    }
    void number(int sheet, uint32_t row, uint32_t col, double value, uint32_t style = 0) {
        put(sheet, row, col, CellKind::Number, style).number = value;
    }
    void date(int sheet, uint32_t row, uint32_t col, double serial, uint32_t style = 0) {
        put(sheet, row, col, CellKind::Date, style).number = serial;
    }
    void text(int sheet, uint32_t row, uint32_t col, const std::string& value, uint32_t style = 0) {
        put(sheet, row, col, CellKind::Text, style).text = value;
    }
    void boolean(int sheet, uint32_t row, uint32_t col, bool value, uint32_t style = 0) {
        put(sheet, row, col, CellKind::Boolean, style).boolean = value;
    }
    // Claims a used range without cells (as a model that tracks its extent might).
    void setExtent(int sheet, uint32_t rows, uint32_t cols) {
        // Replaces the extent even when it is smaller than what the cells cover.
        sheets_[sheet].lastRow = rows;
        sheets_[sheet].lastCol = cols;
    }
    // Cells are in the order they were put until a visit sorts them.
    const std::vector<Sheet>& sheets() const { return sheets_; }

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }
    std::string sheetName(int sheet) const override { return sheets_[sheet].name; }
    int activeSheet() const override { return active_; }
    uint32_t styleCount() const override { return static_cast<uint32_t>(styles_.size()); }
    const CellStyle& style(uint32_t index) const override { return styles_[index]; }
    uint32_t lastRow(int sheet) const override { return sheets_[sheet].lastRow; }
    uint32_t lastCol(int sheet) const override { return sheets_[sheet].lastCol; }
    SheetLayout layout(int sheet) const override {
        const auto found = layouts_.find(sheet);
        // A sheet that was given no layout has the default one.
        return found == layouts_.end() ? SheetLayout{} : found->second;
    }
    void forEachCell(int sheet, const std::function<void(const CellView&)>& visit) const override {
        sortCells();
        // The callback must not put cells in this sheet, as that could move the vector under the
        // loop.
        for (const Cell& c : sheets_[sheet].cells) {
            visit(CellView{c.row, c.col, c.kind, c.number, c.boolean, c.text, c.style});
        }
    }

  private:
    void sortCells() const {
        // One flag serves the whole book, so a put on one sheet has all of them sorted again.
        if (sorted_) return;
        for (Sheet& s : sheets_) {
            // Stable, so two cells put at the same place are both visited, the earlier one first.
            std::stable_sort(s.cells.begin(), s.cells.end(), [](const Cell& a, const Cell& b) {
                return a.row != b.row ? a.row < b.row : a.col < b.col;
            });
        }
        sorted_ = true;
    }

    // Mutable because the visit is const but sorts the cells in place.
    mutable std::vector<Sheet> sheets_;
    std::vector<CellStyle> styles_;
    std::map<int, SheetLayout> layouts_;
    int active_ = 0;
    mutable bool sorted_ = true;
};

}  // namespace writers::testing
