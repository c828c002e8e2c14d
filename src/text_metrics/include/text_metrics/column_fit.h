#pragma once

namespace text_metrics {

// How a column is fitted to its widest value, in both spreadsheets. Widths in characters are in
// the unit of ColumnWidth: the digit "0" of the default font, `digit` pixels wide.

// The drop-down button of an autofilter's header cell: drawn square, 2 pixels less than the
// row's height and 16 pixels at most. Fitting leaves it its room in characters of the default
// font: 16 pixels of the 7-pixel digit of Arial 10.
inline constexpr int kFilterButtonPixels = 16;
inline constexpr double kFilterButtonCharacters = kFilterButtonPixels / 7.0;

// Column widths in characters and in pixels, as the classic model converts them.
double columnPixels(double characters, double digit);
double columnCharacters(double pixels, double digit);
// The width in characters of a column whose widest value is `widest` pixels, the filter button
// included: room for it as it shows, never cut, at most the largest column width
// (surface::kMaxColumnWidth).
double fittedCharacters(double widest, double digit);

}  // namespace text_metrics
