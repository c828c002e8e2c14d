/*
 * Writes and formats single worksheet cells through late-bound calls. Each call starts again from
 * the held sheet, goes through Cells with the row before the column, and ends in a property put.
 * HeadLine and DataFont pass their font attributes to the shared Font, so a change there affects
 * both head lines and data cells.
 */
#include "cell_writer.h"

#include "exceldatos/ExcelDatos.h"
#include "exceldatos/excel.h"
#include "forms/font.h"

namespace exceldatos {

using automation::Variant;

namespace {
const auto& kCells = excel::Worksheet.Cells;
}

void CellWriter::Font(int y, int x, int size, forms::TFontStyles style, forms::TColor color) const {
    sheet_.link(kCells, y, x).link(excel::Range.Font).put(excel::Font.Size, size);
    // The style flags are put as true or false, so a flag that is off also clears bold, italic or
    // underline the cell already had.
    sheet_.link(kCells, y, x)
        .link(excel::Range.Font)
        .put(excel::Font.Bold, style.testFlag(forms::fsBold));
    sheet_.link(kCells, y, x)
        .link(excel::Range.Font)
        .put(excel::Font.Italic, style.testFlag(forms::fsItalic));
    sheet_.link(kCells, y, x)
        .link(excel::Range.Font)
        .put(excel::Font.Underline, style.testFlag(forms::fsUnderline));
    sheet_.link(kCells, y, x).link(excel::Range.Font).put(excel::Font.Color, int32_t(color));
}

void CellWriter::HeadLine(int y, int x, const std::string& text, const TFontxl& font) const {
    sheet_.put(kCells, y, x, text);
    Font(y, x, font.Size(), font.Style(), font.Color());
}

void CellWriter::TitleBarCell(int y, int x, Variant& value) const {
    sheet_.put(kCells, y, x, automation::byRef(value));
    // Borders is indexed by the bottom edge, so the cell's other edges keep their lines.
    sheet_.link(kCells, y, x)
        .link(excel::Range.Borders, excel::xlEdgeBottom)
        .put(excel::Border.LineStyle, excel::xlContinuous);
    sheet_.link(kCells, y, x)
        .link(excel::Range.Borders, excel::xlEdgeBottom)
        .put(excel::Border.Weight, excel::xlThick);
    // ColorIndex takes a palette index, unlike Font.Color, which takes a colour value.
    sheet_.link(kCells, y, x)
        .link(excel::Range.Interior)
        .put(excel::Interior.ColorIndex, excel::LightGreyIndex);
    sheet_.link(kCells, y, x).link(excel::Range.Font).put(excel::Font.Bold, true);
}

void CellWriter::DataFont(int y, int x, const forms::TFont& font) const {
    Font(y, x, font.Size(), font.Style(), font.Color());
    sheet_.link(kCells, y, x).link(excel::Range.Font).put(excel::Font.Name, font.Name());
}

// The caller gives the value up and must not rely on its contents afterwards.
void CellWriter::Put(int y, int x, Variant&& value) const {
    sheet_.put(kCells, y, x, std::move(value));
}

}  // namespace exceldatos
