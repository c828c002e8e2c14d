#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The fill of one cell: ColorIndex 1..56 from the default palette, or none (-4142).
class InteriorObject : public automation::TableObject {
  public:
    static constexpr int32_t kNone = -4142;
    static constexpr int32_t kAutomatic = -4105;

    explicit InteriorObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    std::string className() const override { return "Interior"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

  private:
    enum Member { ColorIndex, Color };
    static const automation::MemberTable& table();

    CellRef cell_;
};

}  // namespace spreadsheet
