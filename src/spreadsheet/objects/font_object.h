/*
 * Presents a cell's font to automation callers, with member lookup going through one shared table
 * handed to the base class. The object stores no font data, just a CellRef naming the place it
 * speaks for, so moving that reference turns the same object into another cell's font.
 */
#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The font of one cell. Color takes 0x00BBGGRR or a system colour reference (0x80000000 + index).
class FontObject : public automation::TableObject<FontObject> {
  public:
    explicit FontObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    // Changes the position and leaves rows, cols, sheet and book as they were.
    // RangeObject::lendFont calls it after checking that its range is a single cell and that
    // nobody else holds this font.
    void moveTo(int32_t row, int32_t col) {
        cell_.row = row;
        cell_.col = col;
    }
    std::string className() const override { return "Font"; }
    void checkAvailable() const { cell_.check(); }

  private:
    static const automation::MemberTable<FontObject>& table();
    automation::Variant name(automation::Args, std::string_view);
    void setName(automation::Args args, std::string_view member);
    void setFace(const std::string& name);
    automation::Variant size(automation::Args, std::string_view);
    void setSize(automation::Args args, std::string_view member);
    template <bool writers::FontStyle::*field>
    automation::Variant flag(automation::Args, std::string_view);
    template <StyleProp prop>
    void setFlag(automation::Args args, std::string_view member);
    automation::Variant color(automation::Args, std::string_view);
    void setColor(automation::Args args, std::string_view member);

    CellRef cell_;
};

}  // namespace spreadsheet
