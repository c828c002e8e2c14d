#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The fill of one cell: ColorIndex 1..56 from the default palette, or none (-4142).
class InteriorObject : public automation::TableObject<InteriorObject> {
  public:
    explicit InteriorObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    std::string className() const override { return "Interior"; }
    void checkAvailable() const { cell_.check(); }

  private:
    static const automation::MemberTable<InteriorObject>& table();
    automation::Variant colorIndex(automation::Args, std::string_view);
    void setColorIndex(automation::Args args, std::string_view member);
    automation::Variant color(automation::Args, std::string_view);

    CellRef cell_;
};

}  // namespace spreadsheet
