#include "text_metrics/column_fit.h"

#include <algorithm>
#include <cmath>

#include "surface/rules.h"

namespace text_metrics {

namespace {

// The column's padding around its text, in pixels (the classic model's five: two on each side
// and the grid line).
constexpr double kColumnPadding = 5;
// Pixels added to the widest text besides the column's own padding: spreadsheet programs that
// measure text with hinted glyphs find it a few pixels wider, and a fitted text must never be cut.
constexpr double kTextMargin = 11;

}  // namespace

double columnPixels(double characters, double digit) {
    if (characters <= 0) return 0;
    return std::trunc(characters * digit + kColumnPadding);
}

double columnCharacters(double pixels, double digit) {
    if (pixels <= kColumnPadding) return 0;
    return std::ceil((pixels - kColumnPadding) / digit * 100) / 100;
}

double fittedCharacters(double widest, double digit) {
    return std::min(surface::kMaxColumnWidth,
                    columnCharacters(std::ceil(widest) + kTextMargin, digit));
}

}  // namespace text_metrics
