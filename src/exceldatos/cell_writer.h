#pragma once

#include <string>

#include "automation/variant.h"
#include "forms/color.h"
#include "forms/font_style.h"

namespace forms {
class TFont;
}

namespace exceldatos {

class TFontxl;

// The calls that write and format one cell of an export run on its worksheet, each cell
// reached through the worksheet's Cells. The writer holds the worksheet while it lives.
class CellWriter {
  public:
    explicit CellWriter(const automation::Variant& sheet) : sheet_(sheet) {}

    // Title and condition cells: the text, then size, bold, italic, underline and colour; the
    // face name is not applied.
    void HeadLine(int y, int x, const std::string& text, const TFontxl& font) const;
    // A header cell: the value (passed by reference), a thick bottom border, a light grey
    // fill and bold.
    void TitleBarCell(int y, int x, automation::Variant& value) const;
    // The font of a data cell: as a head line's, then the face name.
    void DataFont(int y, int x, const forms::TFont& font) const;
    void Put(int y, int x, automation::Variant&& value) const;

  private:
    void Font(int y, int x, int size, forms::TFontStyles style, forms::TColor color) const;

    const automation::HeldObject sheet_;
};

}  // namespace exceldatos
