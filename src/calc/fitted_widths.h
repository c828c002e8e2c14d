#pragma once

#include "range_object.h"

namespace calc {

// Fits each column of the area to the widest value of the area's own rows in it, measured as
// the in-process spreadsheet measures it (Calc's optimal width takes the whole column): its text
// as Calc shows it, in its own font, and beside a header cell of the autofilter `filter` its
// drop-down button. A column without values in the area keeps its width. `digitWidthUnit` is
// the width of one character of ColumnWidth in 1/100 mm.
void fitColumnWidths(const Reference<css::uno::XComponentContext>& context, const CellArea& area,
                     const Reference<css::beans::XPropertySet>& filter, double digitWidthUnit);

}  // namespace calc
