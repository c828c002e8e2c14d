#pragma once

#include "spreadsheet/workbook.h"
#include "text_metrics/column_fit.h"

namespace spreadsheet {

using text_metrics::kFilterButtonCharacters;
using text_metrics::kFilterButtonPixels;

// Fits the widths of the area's columns to the widest value of the area in each, as it shows:
// its text in its own font, number and date formats applied, and beside a header cell of the
// autofilter its drop-down button. A column without values gets the default width.
void autoFitColumns(Workbook& book, Sheet& sheet, const writers::CellArea& area);
// The area's rows follow their largest font again.
void autoFitRows(Sheet& sheet, const writers::CellArea& area);
// The area an autofilter over `area` covers: the block of filled cells around a single cell,
// whole columns and rows cut to the used part. Throws for a single cell with no data around it.
writers::CellArea filterArea(const Sheet& sheet, writers::CellArea area);

}  // namespace spreadsheet
