// Cell formatting goes through a memo of the last transition per property and a cache of
// transitions; both must give the very style that applying the changes from scratch gives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/workbook.h"

namespace {

using spreadsheet::StyleProp;
using spreadsheet::StyleTable;
using writers::CellStyle;
using writers::LineStyle;

// The line style properties follow one another in edge order, so the bottom edge's property is
// LineStyle plus that edge's number.
const StyleProp kBottomLine = StyleProp(int(StyleProp::LineStyle) + int(writers::Edge::Bottom));

// One formatting call: the cell (row, column), the property and its value; the font name is
// given as text, the size in points.
struct Change {
    int row;
    int col;
    StyleProp prop;
    // One double carries every kind of value: a flag as 0 or 1, a size in points, a colour, a
    // colour index or a LineStyle. A double holds each 32-bit colour exactly, so the casts back
    // lose nothing.
    double value;
    const char* name = "";
};

// The style a cell gets from a change applied by hand, without the style table.
void applyByHand(CellStyle& s, const Change& c) {
    const bool on = c.value != 0;
    switch (c.prop) {
        case StyleProp::FontName:
            s.font.name = c.name;
            break;
        case StyleProp::FontSize:
            s.font.size = c.value;
            break;
        case StyleProp::Bold:
            s.font.bold = on;
            break;
        case StyleProp::Italic:
            s.font.italic = on;
            break;
        case StyleProp::Underline:
            s.font.underline = on;
            break;
        case StyleProp::FontColor:
            s.font.color = static_cast<uint32_t>(c.value);
            break;
        case StyleProp::Fill:
            s.fillColorIndex = static_cast<int>(c.value);
            break;
        // A property without a case of its own lands here and is taken for the bottom line, since
        // kBottomLine is not a named enumerator. A sequence that uses another property needs a
        // case above, or the expected style will be wrong.
        default:
            s.borders[int(writers::Edge::Bottom)].lineStyle = static_cast<LineStyle>(c.value);
            break;
    }
}

// Turns a change into the code setStyleProp takes. The font name becomes an id from this
// workbook's own table, so the code must go to the same workbook; other values are cast, so true
// gives 1 and 0xFF00 gives 65280.
uint32_t codeOf(spreadsheet::Workbook& book, const Change& c) {
    if (c.prop == StyleProp::FontName) return book.styles().fontNameId(c.name);
    if (c.prop == StyleProp::FontSize) return StyleTable::sizeCode(c.value);
    return static_cast<uint32_t>(c.value);
}

Change size(int r, int c, double points) {
    return {r, c, StyleProp::FontSize, points};
}
Change bold(int r, int c, bool on) {
    return {r, c, StyleProp::Bold, double(on)};
}
Change italic(int r, int c, bool on) {
    return {r, c, StyleProp::Italic, double(on)};
}
Change color(int r, int c, uint32_t bgr) {
    return {r, c, StyleProp::FontColor, double(bgr)};
}
// The value stays 0 and is not read for a font name. The pointer is kept, not the text, so pass a
// string that outlives the Change, such as a literal.
Change face(int r, int c, const char* name) {
    return {r, c, StyleProp::FontName, 0, name};
}
Change fill(int r, int c, int index) {
    return {r, c, StyleProp::Fill, double(index)};
}
Change bottomLine(int r, int c, LineStyle style) {
    return {r, c, kBottomLine, double(style)};
}

struct Sequence {
    const char* what;
    std::vector<Change> changes;
};

// Plays each sequence into a workbook and, by hand, into a map of expected styles, and compares
// after every single change. The failing step is then the first one reported, and a wrong style
// that a later change would cover up still shows.
TEST(StyleTransitionCache, NeverGivesAStaleStyleWhenCellsShareOrLeaveAStyle) {
    const std::vector<Sequence> sequences = {
        {"a cell that shares its style changes its font; the other keeps it",
         {bold(1, 1, true), bold(1, 2, true), size(1, 1, 14), italic(1, 2, true),
          bold(1, 1, false)}},
        {"the same change from different styles",
         {size(1, 1, 12), bold(1, 1, true), bold(1, 2, true), bold(2, 1, true), size(2, 1, 12),
          bold(1, 2, true)}},
        {"the same style and property with another value",
         {color(1, 1, 0xFF), color(1, 2, 0xFF00), color(1, 1, 0xFF00), color(1, 2, 0xFF)}},
        {"a property set back to its default returns to the default style",
         {bold(1, 1, true), bold(1, 1, false), italic(1, 1, true), italic(1, 1, false),
          fill(2, 2, 15), fill(2, 2, 0)}},
        {"cell after cell the same way, as an export formats them",
         {size(5, 3, 11), bold(5, 3, false), italic(5, 3, false), color(5, 3, 0),
          face(5, 3, "Courier New"), size(5, 4, 11), bold(5, 4, false), italic(5, 4, false),
          color(5, 4, 0), face(5, 4, "Courier New"), size(6, 3, 11), face(6, 3, "Courier New")}},
        {"a cell reformatted in between with another face and size",
         {size(1, 1, 11), face(1, 1, "Courier New"), size(1, 2, 11), face(1, 2, "Courier New"),
          face(1, 1, "Times New Roman"), size(1, 1, 9), size(1, 2, 11), face(1, 2, "Courier New"),
          face(1, 1, "Courier New")}},
        {"cells formatted the default way, as an export in the workbook's own font does, then "
         "one of them and cells beside it changed",
         {size(3, 2, 10), bold(3, 2, false), face(3, 2, "Arial"), size(3, 3, 10), bold(3, 3, false),
          face(3, 3, "Arial"), bold(3, 1, true), size(3, 3, 10), bold(3, 3, true),
          italic(3, 2, true), size(3, 4, 10), bold(3, 4, false)}},
        {"header formatting mixed with data formatting",
         {bottomLine(1, 1, LineStyle::Continuous), fill(1, 1, 15), bold(1, 1, true),
          bold(2, 1, true), bottomLine(2, 1, LineStyle::Continuous), fill(1, 2, 15),
          bottomLine(1, 1, LineStyle::None), bold(2, 1, true)}},
    };
    for (const Sequence& sequence : sequences) {
        // A new workbook for each sequence, so that no cell formatted by one is there for the
        // next.
        spreadsheet::Workbook book("Libro1");
        spreadsheet::Sheet& sheet = book.sheet(0);
        // The first change to a cell creates its entry as a default CellStyle, so the test also
        // requires that an unformatted cell of a new workbook starts from those defaults.
        std::map<std::pair<int, int>, CellStyle> expected;
        for (const Change& c : sequence.changes) {
            book.setStyleProp(sheet, c.row, c.col, c.prop, codeOf(book, c));
            applyByHand(expected[{c.row, c.col}], c);
            // Every cell written so far, not only the one just changed.
            for (const auto& [cell, style] : expected)
                EXPECT_EQ(book.cellStyle(sheet, cell.first, cell.second), style)
                    << sequence.what << ": cell (" << cell.first << ", " << cell.second << ")";
        }
    }
}

// Formatting cells the default way, cell after cell, stores none of them.
TEST(StyleTransitionCache, ADefaultFormatStoresNoCell) {
    spreadsheet::Workbook book("Libro1");
    spreadsheet::Sheet& sheet = book.sheet(0);
    // Size 10, not bold and Arial are what a new workbook's cells already have, so none of these
    // 36 calls changes a style and the cell count stays 0.
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 4; ++col) {
            book.setStyleProp(sheet, row, col, StyleProp::FontSize, StyleTable::sizeCode(10));
            book.setStyleProp(sheet, row, col, StyleProp::Bold, 0);
            book.setStyleProp(sheet, row, col, StyleProp::FontName,
                              book.styles().fontNameId("Arial"));
        }
    EXPECT_EQ(sheet.cells().cellCount(), 0u);
    // The workbook counts as changed all the same, although no cell was stored.
    EXPECT_FALSE(book.saved());

    // Once its column is formatted, a cell formatted the default way differs from it: stored.
    const uint32_t ten = StyleTable::sizeCode(10);
    const writers::CellArea column{1, 1, uint32_t(surface::kMaxRows), 1};
    // Still the default way: it makes "size 10 changes nothing" the last transition seen for the
    // size, before the column gets a format of its own.
    book.setStyleProp(sheet, 5, 1, StyleProp::FontSize, ten);
    book.setAreaStyleProp(sheet, column, StyleProp::FontSize, StyleTable::sizeCode(14));
    book.setAreaStyleProp(sheet, column, StyleProp::Bold, 1);
    spreadsheet::Sheet& other = book.addSheet(book.sheetCount());
    // Repeats the transition that changes nothing just before the call under test. If its result
    // were reused without looking at the starting style, cell (5, 1) would wrongly keep the
    // column's 14 points.
    book.setStyleProp(other, 1, 1, StyleProp::FontSize, ten);  // the default way, elsewhere
    book.setStyleProp(sheet, 5, 1, StyleProp::FontSize, ten);
    EXPECT_EQ(book.cellStyle(sheet, 5, 1).font.size, 10.0);
    // Bold was never set on the cell itself: it starts from the column's style and changes only
    // the size.
    EXPECT_TRUE(book.cellStyle(sheet, 5, 1).font.bold);
    EXPECT_EQ(book.cellStyle(sheet, 6, 1).font.size, 14.0);
}

TEST(StyleTransitionCache, AFormatRepeatingTheLastOneStillTellsTheViewerAndUnsaves) {
    struct Viewer : spreadsheet::WorkbookObserver {
        int told = 0;
        void workbookChanged() override { ++told; }
    };
    spreadsheet::Workbook book("Libro1");
    spreadsheet::Sheet& sheet = book.sheet(0);
    Viewer viewer;
    book.setObserver(&viewer);
    const uint32_t ten = StyleTable::sizeCode(10);
    book.setStyleProp(sheet, 1, 1, StyleProp::FontSize, ten);
    book.setStyleProp(sheet, 1, 1, StyleProp::Bold, 1);
    // Brings cell (1, 2) to the style that cell (1, 1) had just before it turned bold, so the next
    // Bold repeats a known transition.
    book.setStyleProp(sheet, 1, 2, StyleProp::FontSize, ten);
    // Marks the earlier changes as shown and saved, so that the next change has to be told and has
    // to unsave by itself.
    book.viewUpdated();
    book.setSaved(true);
    const int before = viewer.told;
    // The same change from the same style, on the cell last stored in its row.
    book.setStyleProp(sheet, 1, 2, StyleProp::Bold, 1);
    EXPECT_EQ(viewer.told, before + 1);
    EXPECT_FALSE(book.saved());
    EXPECT_TRUE(book.cellStyle(sheet, 1, 2).font.bold);
    // The viewer is declared after the workbook and so is destroyed first; the workbook must not
    // keep a pointer to it.
    book.setObserver(nullptr);
}

}  // namespace
