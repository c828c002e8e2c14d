#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "automation/member_table.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

// A cell of a sheet, or a block of cells from it, as the range, font, interior and border
// objects address it.
struct CellRef {
    automation::Ref<Application> app;
    Workbook* book;
    Sheet* sheet;
    int32_t row;
    int32_t col;
    int32_t rows = 1;
    int32_t cols = 1;

    void check() const { app->checkBook(*book); }
    bool single() const { return rows == 1 && cols == 1; }
    int32_t lastRow() const { return row + rows - 1; }
    int32_t lastCol() const { return col + cols - 1; }
    bool wholeColumns() const { return row == 1 && rows == kMaxRows; }
    bool wholeRows() const { return col == 1 && cols == kMaxCols; }
    [[gnu::always_inline]] void set(StyleProp prop, uint32_t value) const {
        if (single())
            book->setStyleProp(*sheet, row, col, prop, value);
        else
            setArea(prop, value);
    }
    void setArea(StyleProp prop, uint32_t value) const;
    // The style of the first cell.
    const writers::CellStyle& style() const { return book->cellStyle(*sheet, row, col); }
    // The cells along one outer edge of the block.
    CellRef edge(writers::Edge edge) const;
};

using surface::isMissing;
using surface::itemIndex;
using surface::nothing;

}  // namespace spreadsheet
