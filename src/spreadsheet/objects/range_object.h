#pragma once

#include "objects/font_object.h"
#include "objects/object_support.h"

namespace spreadsheet {

// One cell of a worksheet. Its default member is Value.
class RangeObject : public automation::TableObject {
  public:
    explicit RangeObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    // Reused for another cell of the same sheet while nobody else holds it.
    void moveTo(int32_t row, int32_t col) {
        cell_.row = row;
        cell_.col = col;
    }
    std::string className() const override { return "Range"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    // The value of a stored cell as an automation value.
    static automation::Variant valueOf(const CellView& cell);

  private:
    enum Member { Value, Row, Column, Font, Interior, Borders, Select, Activate, Address, Text };
    static const automation::MemberTable& table();
    automation::Variant font();

    CellRef cell_;
    automation::Ref<FontObject> font_;
};

}  // namespace spreadsheet
