#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// One edge of a cell's border: Borders(7) left, (8) top, (9) bottom, (10) right.
class BorderObject : public automation::TableObject {
  public:
    BorderObject(const CellRef& cell, Edge edge) : TableObject(table()), cell_(cell), edge_(edge) {}
    std::string className() const override { return "Border"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    // The edge a Borders index names; throws for the indices a single cell has no edge for.
    static Edge edgeOf(int32_t index);

  private:
    enum Member { LineStyle, Weight };
    static const automation::MemberTable& table();
    void setLineStyle(int32_t code);
    void setWeight(int32_t code);

    CellRef cell_;
    Edge edge_;
};

}  // namespace spreadsheet
