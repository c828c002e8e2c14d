#pragma once

#include "text_metrics/column_fit.h"
#include "text_metrics/text_metrics.h"
#include "writers/workbook_source.h"

namespace spreadsheet {

using text_metrics::columnCharacters;
using text_metrics::columnPixels;
using text_metrics::TextMetrics;

// What of a cell's font its measure takes.
inline text_metrics::FontDescription measured(const writers::FontStyle& font) {
    return {font.name, font.size, font.bold, font.italic};
}

}  // namespace spreadsheet
