#pragma once

#include "spreadsheet/workbook.h"

namespace spreadsheet {

// The drop-down button of an autofilter's header cell: the viewer draws it square, 2 pixels less
// than the row's height and 16 pixels at most. Fitting leaves it its room in characters of the
// default font: 16 pixels of the 7-pixel digit of Arial 10.
inline constexpr int kFilterButtonPixels = 16;
inline constexpr double kFilterButtonCharacters = kFilterButtonPixels / 7.0;

// Fits the widths of the area's columns to the widest value of the area in each, as it shows:
// its text in its own font, number and date formats applied, and beside a header cell of the
// autofilter its drop-down button. A column without values gets the default width.
void autoFitColumns(Workbook& book, Sheet& sheet, const CellArea& area);
// The area's rows follow their largest font again.
void autoFitRows(Sheet& sheet, const CellArea& area);
// The area an autofilter over `area` covers: the block of filled cells around a single cell,
// whole columns and rows cut to the used part. Throws for a single cell with no data around it.
CellArea filterArea(const Sheet& sheet, CellArea area);

}  // namespace spreadsheet
