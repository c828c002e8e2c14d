/*
 * Carries out the block-wide work of CellRef: turning a start and an extent into inclusive corners
 * for the workbook, and cutting one edge out of a block.
 */
#include "objects/object_support.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;

void CellRef::setArea(StyleProp prop, uint32_t value) const {
    book->setAreaStyleProp(
        *sheet,
        writers::CellArea{uint32_t(row), uint32_t(col), uint32_t(lastRow()), uint32_t(lastCol())},
        prop, value);
}

CellRef CellRef::edge(writers::Edge edge) const {
    CellRef strip = *this;
    switch (edge) {
        case writers::Edge::Left:
            strip.cols = 1;
            break;
        case writers::Edge::Right:
            // For rows 2 to 5 and columns 2 to 4, the right edge starts at column 2 + 3 - 1 = 4,
            // is one column wide and keeps its four rows.
            strip.col = lastCol();
            strip.cols = 1;
            break;
        case writers::Edge::Top:
            strip.rows = 1;
            break;
        case writers::Edge::Bottom:
            strip.row = lastRow();
            strip.rows = 1;
            break;
    }
    return strip;
}

}  // namespace spreadsheet
