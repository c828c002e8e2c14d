#pragma once

#include "objects/font_object.h"
#include "objects/object_support.h"

namespace spreadsheet {

// A cell or a block of cells of a worksheet. Its default member is Value. A range got from
// Columns or Rows counts and fits by columns or rows.
class RangeObject : public automation::TableObject<RangeObject> {
  public:
    enum class Kind : uint8_t { Cells, Columns, Rows };

    explicit RangeObject(const CellRef& cell, Kind kind = Kind::Cells)
        : TableObject(table()), cell_(cell), kind_(kind) {}
    // Reused for another cell of the same sheet while nobody else holds it.
    void moveTo(int32_t row, int32_t col) {
        cell_.row = row;
        cell_.col = col;
    }
    std::string className() const override { return "Range"; }
    void checkAvailable() const { cell_.check(); }
    const CellRef& cell() const { return cell_; }

    // The value of a stored cell as an automation value.
    static automation::Variant valueOf(const writers::CellView& cell);
    // A range object for a block of a sheet.
    static automation::Variant block(const CellRef& cell, int32_t row, int32_t col, int32_t lastRow,
                                     int32_t lastCol, Kind kind = Kind::Cells);

  private:
    static const automation::MemberTable<RangeObject>& table();
    automation::Variant value(automation::Args, std::string_view);
    void setValue(automation::Args args, std::string_view);
    automation::Variant row(automation::Args, std::string_view);
    automation::Variant column(automation::Args, std::string_view);
    automation::Variant font(automation::Args, std::string_view);
    automation::Object* lendFont(automation::Args, std::string_view);
    [[gnu::noinline]] automation::Variant newFont();
    automation::Variant interior(automation::Args, std::string_view);
    automation::Variant borders(automation::Args args, std::string_view member);
    automation::Variant select(automation::Args, std::string_view);
    automation::Variant address(automation::Args, std::string_view);
    automation::Variant text(automation::Args, std::string_view);
    automation::Variant count(automation::Args, std::string_view);
    automation::Variant columns(automation::Args args, std::string_view member);
    automation::Variant rows(automation::Args args, std::string_view member);
    automation::Variant entireColumn(automation::Args, std::string_view);
    automation::Variant entireRow(automation::Args, std::string_view);
    automation::Variant columnWidth(automation::Args, std::string_view);
    void setColumnWidth(automation::Args args, std::string_view member);
    automation::Variant rowHeight(automation::Args, std::string_view);
    void setRowHeight(automation::Args args, std::string_view member);
    automation::Variant autoFit(automation::Args, std::string_view);
    automation::Variant autoFilter(automation::Args, std::string_view);
    automation::Variant numberFormat(automation::Args, std::string_view);
    void setNumberFormat(automation::Args args, std::string_view member);

    CellRef cell_;
    Kind kind_;
    automation::Ref<FontObject> font_;
};

}  // namespace spreadsheet
