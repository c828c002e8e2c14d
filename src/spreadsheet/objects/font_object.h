#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The font of one cell. Color takes 0x00BBGGRR or a system colour reference (0x80000000 + index).
class FontObject : public automation::TableObject {
  public:
    explicit FontObject(const CellRef& cell) : TableObject(table()), cell_(cell) {}
    void moveTo(int32_t row, int32_t col) {
        cell_.row = row;
        cell_.col = col;
    }
    std::string className() const override { return "Font"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    // The colour a Color value stands for; throws for a value that is none.
    static uint32_t resolveColor(const automation::Variant& value);

  private:
    enum Member { Name, Size, Bold, Italic, Underline, Strikethrough, Color };
    static const automation::MemberTable& table();
    automation::Variant get(automation::DispId id) const;

    CellRef cell_;
};

}  // namespace spreadsheet
