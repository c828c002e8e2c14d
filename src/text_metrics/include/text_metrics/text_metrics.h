#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text_metrics/font_description.h"

namespace text_metrics {

// Widths of texts and heights of rows from the fonts' own metrics, found through fontconfig and
// read with FreeType: no display is needed. A text's width is the sum of its glyphs' advances,
// which are read once per font and kept. Sizes in pixels are at 96 dpi.
class TextMetrics {
  public:
    static TextMetrics& instance();  // one per thread

    struct Face;
    // A font at its size, found once and then measured with as often as needed.
    struct Font {
        Face* face;
        double pixelsPerEm;
    };
    Font font(const FontDescription& font);

    // The width of a text in a font, in pixels (unhinted, fractional).
    double textWidth(const FontDescription& font, std::string_view text) {
        return textWidth(this->font(font), text);
    }
    static double textWidth(Font font, std::string_view text);
    // The height of a row whose largest font is this one, in points (whole pixels). Arial and
    // Liberation Sans, whose line height is known, need no font file.
    double rowHeight(const FontDescription& font);
    // The width of the digit "0" of a font, in whole pixels (7 for Arial 10).
    double digitWidth(const FontDescription& font);

    ~TextMetrics();

  private:
    Face& face(const FontDescription& font);

    struct Library;
    std::unique_ptr<Library> library_;
    std::unordered_map<std::string, std::unique_ptr<Face>> faces_;  // by name, bold and italic
    Face* lastFace_ = nullptr;
    std::string lastKey_;
};

}  // namespace text_metrics
