#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// One edge of a cell's border: Borders(7) left, (8) top, (9) bottom, (10) right.
class BorderObject : public automation::TableObject<BorderObject> {
  public:
    BorderObject(const CellRef& cell, writers::Edge edge)
        : TableObject(table()), cell_(cell), edge_(edge) {}
    std::string className() const override { return "Border"; }
    void checkAvailable() const { cell_.check(); }

    // The edge a Borders index names; throws for the indices a single cell has no edge for.
    static writers::Edge edgeOf(int32_t index);

  private:
    static const automation::MemberTable<BorderObject>& table();
    automation::Variant lineStyle(automation::Args, std::string_view);
    void setLineStyle(automation::Args args, std::string_view member);
    automation::Variant weight(automation::Args, std::string_view);
    void setWeight(automation::Args args, std::string_view member);

    CellRef cell_;
    writers::Edge edge_;
};

}  // namespace spreadsheet
