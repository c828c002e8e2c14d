/*
 * Declares one class for the three formatting objects of a block of cells, told apart by a part
 * fixed at construction. The object keeps only the application and the position of its cells, not
 * their formats, so what it reads is Calc's state at that time.
 */
#pragma once

#include <functional>

#include "range_object.h"
#include "surface/members.h"

namespace calc {

// Font, Interior and Borders(edge) of a block: puts are queued with the cells' values, reads
// send what is queued and read the first cell.
class FormatObject : public automation::TableObject<FormatObject> {
  public:
    enum class Part { Font, Interior, Border };
    // `edge` is used as an index into arrays of four, so it must be 0 to 3.
    FormatObject(AppRef app, CellArea area, Part part, int edge = 0);
    std::string className() const override;
    // Concerns the block's document, which may be closed while this object is still held.
    void checkAvailable() { app_->checkDocument(area_.sheet.model); }
    // Points the object at another place without making a new one; the size and the sheet stay as
    // they were. Positions count from 1.
    void moveTo(int32_t row, int32_t col) {
        area_.row = row;
        area_.col = col;
    }

  private:
    static const automation::MemberTable<FormatObject>& tableOf(Part part);
    static const surface::ObjectDecl& declOf(Part part);
    Variant fontName(Args, std::string_view);
    void setFontName(Args args, std::string_view member);
    Variant size(Args, std::string_view);
    void setSize(Args args, std::string_view member);
    template <int bit>
    Variant flag(Args, std::string_view member);
    template <int bit>
    void setFlag(Args args, std::string_view member);
    Variant color(Args, std::string_view member);
    void setColor(Args args, std::string_view member);
    Variant colorIndex(Args, std::string_view);
    void setColorIndex(Args args, std::string_view member);
    Variant lineStyle(Args, std::string_view);
    void setLineStyle(Args args, std::string_view member);
    Variant weight(Args, std::string_view);
    void setWeight(Args args, std::string_view member);
    // The path of every setter: `edit` is run on the Format of each cell, or on a single one for
    // the whole block.
    void change(const std::function<void(Format&)>& edit);
    css::uno::Any read(const char* property);

    AppRef app_;
    CellArea area_;
    Part part_;
    int edge_;  // 0 left, 1 top, 2 bottom, 3 right
};

}  // namespace calc
