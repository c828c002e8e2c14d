/*
 * Defines the automation object whose class name is Range, and the rectangle of cells it stands
 * for. A RangeObject joins an application handle, a CellArea and a Kind, and hands its member
 * table to the TableObject base. The private handlers share one shape: arguments and a member name
 * go in, getters return a Variant and setters nothing. area() returns a reference to the stored
 * area, so it follows later moveTo() calls.
 */
#pragma once

#include "application.h"

namespace calc {

// A block of cells of a sheet, 1-based and inclusive, seen as cells, columns or rows.
struct CellArea {
    SheetRef sheet;
    int32_t row = 1, col = 1, rows = 1, cols = 1;
    // Both ends count, hence the minus one: row 3 with rows 4 ends on row 6.
    int32_t lastRow() const { return row + rows - 1; }
    int32_t lastCol() const { return col + cols - 1; }
    bool single() const { return rows == 1 && cols == 1; }
    // One factor is widened first, so the product is computed in 64 bits and not in int32_t.
    int64_t count() const { return int64_t(rows) * cols; }
    // An area covering the whole sheet satisfies both this and wholeRows().
    bool wholeColumns() const { return row == 1 && rows == kMaxRows; }
    bool wholeRows() const { return col == 1 && cols == kMaxCols; }
    Reference<css::table::XCellRange> range() const;
};

class RangeObject : public automation::TableObject<RangeObject> {
  public:
    enum class Kind { Cells, Columns, Rows };
    // table() is static, so it can be called for the base before the members of this object are
    // constructed.
    RangeObject(AppRef app, CellArea area, Kind kind = Kind::Cells)
        : TableObject(table()), app_(std::move(app)), area_(std::move(area)), kind_(kind) {}
    std::string className() const override { return "Range"; }
    void checkAvailable() { app_->checkDocument(area_.sheet.model); }
    const CellArea& area() const { return area_; }
    // Only the top left corner changes; the sheet and the size stay, so 2 rows moved to row 5 end
    // on row 6.
    void moveTo(int32_t row, int32_t col) {
        area_.row = row;
        area_.col = col;
    }
    static Variant block(const AppRef& app, const CellArea& area, int32_t r1, int32_t c1,
                         int32_t r2, int32_t c2, Kind kind = Kind::Cells);

  private:
    static const automation::MemberTable<RangeObject>& table();
    Variant value(Args, std::string_view);
    void setValue(Args args, std::string_view);
    Variant row(Args, std::string_view);
    Variant column(Args, std::string_view);
    Variant font(Args, std::string_view);
    Variant interior(Args, std::string_view);
    Variant borders(Args args, std::string_view member);
    Variant select(Args, std::string_view);
    Variant address(Args, std::string_view);
    Variant text(Args, std::string_view);
    Variant count(Args, std::string_view);
    Variant columns(Args args, std::string_view member);
    Variant rows(Args args, std::string_view member);
    Variant entireColumn(Args, std::string_view);
    Variant entireRow(Args, std::string_view);
    Variant columnWidth(Args, std::string_view);
    void setColumnWidth(Args args, std::string_view member);
    Variant rowHeight(Args, std::string_view);
    void setRowHeight(Args args, std::string_view member);
    Variant autoFit(Args, std::string_view);
    Variant autoFilter(Args, std::string_view);
    Variant numberFormat(Args, std::string_view);
    void setNumberFormat(Args args, std::string_view member);

    AppRef app_;
    CellArea area_;
    Kind kind_;
    automation::ObjectRef font_;
};

}  // namespace calc
