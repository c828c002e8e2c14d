#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "writers/workbook_source.h"

namespace spreadsheet {

// One formatting property of a cell; the value that goes with it is a 32-bit code (see with()).
enum class StyleProp : uint8_t {
    FontName,  // an id from fontNameId()
    FontSize,  // the bits of the size as a float
    Bold,      // 0 or 1, as the next three
    Italic,
    Underline,
    StrikeOut,
    FontColor,               // 0x00BBGGRR
    Fill,                    // palette index 1..56, 0 for none
    DateFormat,              // 0 or 1
    NumberFormat,            // an id from numberFormatId(), 0 for the general format
    LineStyle,               // + Edge: a LineStyle
    Weight = LineStyle + 4,  // + Edge: a BorderWeight
};
inline constexpr size_t kStylePropCount = static_cast<size_t>(StyleProp::Weight) + 4;

// The interned styles of a workbook. Index 0 is the default style; an interned style never
// changes. Changing one property of a style first asks the last transition made on that property
// (formatting cell after cell the same way repeats it), then a small direct-mapped cache of
// transitions, and only then builds and interns the changed style.
class StyleTable {
  public:
    static constexpr uint32_t kMaxStyles = 64000;

    StyleTable();

    uint32_t size() const { return static_cast<uint32_t>(styles_.size()); }
    const writers::CellStyle& at(uint32_t index) const { return styles_[index]; }

    // The index of the style equal to `style` with one property changed; adds it when new.
    uint32_t with(uint32_t style, StyleProp prop, uint32_t value) {
        const Transition& last = last_[static_cast<size_t>(prop)];
        if (last.from == style && last.value == value) return last.to;
        return withSlow(style, prop, value);
    }
    // Whether the change repeats the last change of that property; `to` is then its result.
    bool repeats(uint32_t style, StyleProp prop, uint32_t value, uint32_t& to) const {
        const Transition& last = last_[static_cast<size_t>(prop)];
        to = last.to;
        return last.from == style && last.value == value;
    }
    uint32_t intern(const writers::CellStyle& style);

    uint32_t fontNameId(std::string_view name) {
        if (fontNames_[lastFontName_] == name) return lastFontName_;  // cell after cell
        return findFontName(name);
    }
    const std::string& fontName(uint32_t id) const { return fontNames_[id]; }
    // Number format codes by id; id 0 is the general format, the empty code.
    uint32_t numberFormatId(std::string_view code);
    static uint32_t sizeCode(double points) {
        return std::bit_cast<uint32_t>(static_cast<float>(points));
    }

  private:
    struct Transition {
        uint32_t from = ~uint32_t(0);
        uint32_t value = 0;
        uint32_t to = 0;
    };
    struct Slot {
        uint64_t key = ~uint64_t(0);
        uint32_t result = 0;
    };
    struct StyleHash {
        size_t operator()(const writers::CellStyle& s) const;
    };
    uint32_t findFontName(std::string_view name);
    uint32_t withSlow(uint32_t style, StyleProp prop, uint32_t value);
    void apply(writers::CellStyle& style, StyleProp prop, uint32_t value) const;

    std::vector<writers::CellStyle> styles_;
    std::unordered_map<writers::CellStyle, uint32_t, StyleHash> index_;
    std::vector<std::string> fontNames_;
    std::vector<std::string> numberFormats_{std::string()};
    uint32_t lastFontName_ = 0;
    std::array<Slot, 4096> cache_{};
    std::array<Transition, kStylePropCount> last_{};
};

}  // namespace spreadsheet
