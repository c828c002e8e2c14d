#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/cell_store.h"
#include "spreadsheet/style_table.h"

using spreadsheet::CellStore;
using spreadsheet::StyleProp;
using spreadsheet::StyleTable;
using writers::CellKind;
using writers::CellView;

namespace {

std::vector<std::string> visitOrder(const CellStore& store) {
    std::vector<std::string> out;
    store.forEach([&out](const CellView& c) {
        out.push_back(std::to_string(c.row) + "," + std::to_string(c.col));
    });
    return out;
}

TEST(CellStore, KeepsEachKindAndVisitsRowMajorWhateverTheWriteOrder) {
    CellStore s;
    s.setText(3, 2, "00123");
    s.setNumber(1, 5, 2.5);
    s.setBoolean(3, 1, true);
    s.setNumber(1, 1, 45000.0, CellKind::Date);
    s.setStyle(2, 7, 4);  // a formatted cell without a value
    s.setText(3, 4, "");

    EXPECT_EQ(visitOrder(s), (std::vector<std::string>{"1,1", "1,5", "2,7", "3,1", "3,2", "3,4"}));
    EXPECT_EQ(s.view(3, 2).kind, CellKind::Text);
    EXPECT_EQ(s.view(3, 2).text, "00123");
    EXPECT_EQ(s.view(1, 5).number, 2.5);
    EXPECT_TRUE(s.view(3, 1).boolean);
    EXPECT_EQ(s.view(1, 1).kind, CellKind::Date);
    EXPECT_EQ(s.view(2, 7).kind, CellKind::Empty);
    EXPECT_EQ(s.view(2, 7).style, 4u);
    EXPECT_EQ(s.view(3, 4).kind, CellKind::Text);
    EXPECT_EQ(s.lastRow(), 3u);
    EXPECT_EQ(s.lastCol(), 7u);
}

TEST(CellStore, CellsWithoutValueOrStyleDisappear) {
    CellStore s;
    s.setText(2, 2, "x");
    s.setStyle(2, 2, 3);
    s.clearValue(2, 2);
    EXPECT_EQ(s.cellCount(), 1u);  // still formatted
    s.setStyle(2, 2, 0);
    EXPECT_EQ(s.cellCount(), 0u);
    EXPECT_EQ(s.lastRow(), 0u);
    s.clearValue(9, 9);  // clearing nothing creates nothing
    EXPECT_EQ(s.cellCount(), 0u);
}

TEST(CellStore, OverwrittenTextsStayReadableAcrossCompaction) {
    CellStore s;
    const std::string big(100000, 'a');
    for (int i = 0; i < 200; ++i) {
        s.setText(1, 1, big + std::to_string(i));
        s.setText(2, 1, "kept " + std::to_string(i));
    }
    EXPECT_EQ(s.view(1, 1).text, big + "199");
    EXPECT_EQ(s.view(2, 1).text, "kept 199");
    EXPECT_LT(s.textBytes(), size_t(8) << 20);  // garbage was reclaimed
}

// Texts of up to 7 bytes are kept in the cell itself, longer ones in the text blocks: each reads
// back byte for byte at and around that limit, whatever its bytes, also after its row moved and
// after being overwritten by a text of the other kind.
TEST(CellStore, ShortAndLongTextsReadBackAtTheInlineLimit) {
    const std::vector<std::string> texts = {
        "",
        "a",
        std::string("a\0b", 3),              // a NUL inside
        std::string(6, '\0'),                // only NULs
        "abcdef",                            // 6
        "abcdefg",                           // 7: the last that fits in the cell
        "abcdefgh",                          // 8: the first that does not
        "Begoña",                            // 7 bytes, ñ inside
        "abcde\xC3\xB1",                     // 7 bytes ending in a two-byte character
        "abcdef\xC3\xB1",                    // 8 bytes: the character across the limit
        "a\xE2\x82\xAC\xE2\x82\xAC",         // a€€: 7 bytes, the top bit set up to the last
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",  // two four-byte characters, 8 bytes
        "Joaquín",
    };
    CellStore s;
    for (uint32_t i = 0; i < texts.size(); ++i) s.setText(1, 2 * i + 2, texts[i]);
    EXPECT_EQ(s.textBytes(), size_t(1) << 20);  // one block, for the texts longer than 7 bytes
    for (uint32_t i = 0; i < texts.size(); ++i) s.setNumber(1, 2 * i + 1, i);  // the row moves
    for (uint32_t i = 0; i < texts.size(); ++i) {
        const CellView v = s.view(1, 2 * i + 2);
        ASSERT_EQ(v.kind, CellKind::Text) << i;
        EXPECT_EQ(v.text, texts[i]) << i;
        EXPECT_EQ(s.view(1, 2 * i + 1).number, i);
    }
    for (uint32_t i = 0; i < texts.size(); ++i)  // each overwritten by the next, short and long
        s.setText(1, 2 * i + 2, texts[(i + 1) % texts.size()]);
    for (uint32_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(s.view(1, 2 * i + 2).text, texts[(i + 1) % texts.size()]) << i;

    CellStore shortOnly;
    shortOnly.setText(1, 1, "abcdefg");
    EXPECT_EQ(shortOnly.textBytes(), 0u);
}

// Rows written out of order move within the store's block, and rows left behind are compacted
// away: every cell keeps its value and style, whatever the order.
TEST(CellStore, RowsThatGrowInAnyOrderKeepTheirCells) {
    CellStore s;
    constexpr uint32_t kRows = 3000, kCols = 400;  // past a compaction of what rows leave behind
    for (uint32_t c = kCols; c >= 1; c -= 2)       // columns right to left, rows top to bottom
        for (uint32_t r = 1; r <= kRows; ++r) s.setNumber(r, c, r * 1000.0 + c);
    for (uint32_t c = 1; c <= kCols; c += 2)  // then the gaps, left to right
        for (uint32_t r = kRows; r >= 1; --r) {
            s.setText(r, c, std::to_string(r) + "/" + std::to_string(c));
            s.setStyle(r, c, c % 7);
        }
    s.setBoolean(kRows, kCols + 1, true);
    s.setNumber(kRows + 1, 1, 45000.5, CellKind::Date);
    EXPECT_EQ(s.cellCount(), size_t(kRows) * kCols + 2);
    for (uint32_t r = 1; r <= kRows; r += 37)
        for (uint32_t c = 1; c <= kCols; ++c) {
            const CellView v = s.view(r, c);
            if (c % 2) {
                ASSERT_EQ(v.kind, CellKind::Text) << r << "," << c;
                EXPECT_EQ(v.text, std::to_string(r) + "/" + std::to_string(c));
                EXPECT_EQ(v.style, c % 7);
            } else {
                ASSERT_EQ(v.kind, CellKind::Number) << r << "," << c;
                EXPECT_EQ(v.number, r * 1000.0 + c);
            }
        }
    EXPECT_TRUE(s.view(kRows, kCols + 1).boolean);
    EXPECT_EQ(s.view(kRows + 1, 1).kind, CellKind::Date);
    EXPECT_EQ(s.view(kRows + 1, 1).number, 45000.5);
    EXPECT_EQ(s.lastCol(), kCols + 1);
    EXPECT_EQ(s.lastRow(), kRows + 1);
    // What moved rows left behind is given back once it is half the block, and a row holds at
    // most twice its cells: the block stays within four times the cells' 12 bytes.
    EXPECT_LT(s.cellBytes(), 4 * 12 * s.cellCount() + (size_t(1) << 20));

    // The last column of a full sheet, and clearing down to nothing.
    s.clear();
    s.setBoolean(1, 16384, false);
    EXPECT_EQ(s.view(1, 16384).kind, CellKind::Boolean);
    EXPECT_FALSE(s.view(1, 16384).boolean);
    EXPECT_EQ(s.lastCol(), 16384u);
    s.clearValue(1, 16384);
    EXPECT_EQ(s.cellCount(), 0u);
}

// The cell last written is found again without a search; whatever moved or dropped it in between,
// the next write lands on it and nowhere else.
TEST(CellStore, TheCellBeingWrittenIsFoundAgainAfterCellsMoveOrGo) {
    const struct {
        const char* label;
        void (*between)(CellStore&);
        uint32_t style;  // of (2, 5) after the second write
    } cases[] = {
        {"a cell inserted before it", [](CellStore& s) { s.setNumber(2, 1, 1); }, 3},
        {"its row grown and moved",
         [](CellStore& s) {
             for (uint32_t c = 6; c < 300; ++c) s.setNumber(2, c, c);
         },
         3},
        {"the first block doubled",
         [](CellStore& s) {
             for (uint32_t r = 3; r < 2000; ++r) s.setNumber(r, 1, r);
         },
         3},
        {"it dropped", [](CellStore& s) { s.setStyle(2, 5, 0); }, 0},
        {"another cell dropped",
         [](CellStore& s) {
             s.setStyle(2, 2, 4);
             s.setStyle(2, 2, 0);
         },
         3},
    };
    for (const auto& c : cases) {
        CellStore s;
        s.setText(2, 4, "left");
        s.setStyle(2, 5, 3);
        c.between(s);
        s.setText(2, 5, "x");
        EXPECT_EQ(s.view(2, 5).text, "x") << c.label;
        EXPECT_EQ(s.view(2, 5).style, c.style) << c.label;
        EXPECT_EQ(s.view(2, 4).text, "left") << c.label;
        EXPECT_NE(s.view(2, 4).kind, CellKind::Empty) << c.label;
    }

    CellStore from;
    from.setStyle(1, 1, 3);
    CellStore to(std::move(from));
    from.setText(1, 1, "new");  // a store moved from starts again, cursor and all
    to.setText(1, 1, "moved");
    EXPECT_EQ(from.view(1, 1).style, 0u);
    EXPECT_EQ(to.view(1, 1).text, "moved");
    EXPECT_EQ(to.view(1, 1).style, 3u);
}

// A styled cell goes straight to the end of a row that has room for it, and nowhere else.
TEST(CellStore, AStyledCellIsAppendedOnlyAfterTheLastOneOfARowWithRoom) {
    CellStore s;
    s.setText(1, 2, "a");
    s.setText(1, 4, "b");  // row 1 now has room for more
    EXPECT_FALSE(s.appendStyled(1, 3, 5)) << "before the last cell";
    EXPECT_FALSE(s.appendStyled(1, 4, 5)) << "on the last cell";
    EXPECT_FALSE(s.appendStyled(2, 1, 5)) << "a row without cells";
    EXPECT_FALSE(s.appendStyled(9, 1, 5)) << "past the last row";
    ASSERT_TRUE(s.appendStyled(1, 7, 5));
    EXPECT_EQ(s.view(1, 7).style, 5u);
    EXPECT_EQ(s.view(1, 7).kind, CellKind::Empty);
    s.setText(1, 7, "c");  // the cell being written
    EXPECT_EQ(s.view(1, 7).text, "c");
    EXPECT_EQ(s.view(1, 7).style, 5u);
    EXPECT_EQ(visitOrder(s), (std::vector<std::string>{"1,2", "1,4", "1,7"}));
    EXPECT_EQ(s.lastCol(), 7u);
    EXPECT_EQ(s.colHighWater(), 7u);
}

TEST(StyleTable, SameChangesGiveTheSameStyleAndDifferentOnesDoNot) {
    StyleTable t;
    auto format = [&t](float size, bool bold) {
        uint32_t s = t.with(0, StyleProp::FontSize, StyleTable::sizeCode(size));
        return t.with(s, StyleProp::Bold, bold);
    };
    uint32_t a = format(12, true);
    EXPECT_EQ(format(12, true), a);
    EXPECT_NE(format(12, false), a);
    EXPECT_EQ(t.at(a).font.size, 12.0);
    EXPECT_TRUE(t.at(a).font.bold);
    EXPECT_EQ(t.at(a).font.name, "Arial");
    // Setting a property back to its default value returns to the default style.
    uint32_t bold = t.with(0, StyleProp::Bold, 1);
    EXPECT_EQ(t.with(bold, StyleProp::Bold, 0), 0u);
    // Borders are per edge.
    uint32_t bottom =
        t.with(0, StyleProp(int(StyleProp::LineStyle) + int(writers::Edge::Bottom)), 1);
    EXPECT_EQ(t.at(bottom).borders[int(writers::Edge::Bottom)].lineStyle,
              writers::LineStyle::Continuous);
    EXPECT_EQ(t.at(bottom).borders[int(writers::Edge::Top)].lineStyle, writers::LineStyle::None);
}

}  // namespace
