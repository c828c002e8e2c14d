#pragma once

#include "objects/font_object.h"
#include "objects/object_support.h"

namespace spreadsheet {

// One cell of a worksheet. Its default member is Value.
class RangeObject : public automation::TableObject<RangeObject> {
  public:
    explicit RangeObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    // Reused for another cell of the same sheet while nobody else holds it.
    void moveTo(int32_t row, int32_t col) {
        cell_.row = row;
        cell_.col = col;
    }
    std::string className() const override { return "Range"; }
    void checkAvailable() const { cell_.check(); }

    // The value of a stored cell as an automation value.
    static automation::Variant valueOf(const CellView& cell);

  private:
    static const automation::MemberTable<RangeObject>& table();
    automation::Variant value(automation::Args, std::string_view);
    void setValue(automation::Args args, std::string_view);
    automation::Variant row(automation::Args, std::string_view);
    automation::Variant column(automation::Args, std::string_view);
    automation::Variant font(automation::Args, std::string_view);
    automation::Variant interior(automation::Args, std::string_view);
    automation::Variant borders(automation::Args args, std::string_view member);
    automation::Variant select(automation::Args, std::string_view);
    automation::Variant address(automation::Args, std::string_view);
    automation::Variant text(automation::Args, std::string_view);

    CellRef cell_;
    automation::Ref<FontObject> font_;
};

}  // namespace spreadsheet
