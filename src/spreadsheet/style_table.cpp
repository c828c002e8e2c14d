/*
 * Stores each distinct cell format once and names it by a small number, so cells can hold an id
 * instead of a full style. A change of one property starts from an existing id: withSlow copies
 * that style, apply sets the property, and intern finds or adds the result. Font names and number
 * formats have lists of their own, whose positions serve as the 32-bit value of a change. Stored
 * styles are not altered, since other cells may share them.
 */
#include "spreadsheet/style_table.h"

#include <bit>
#include <functional>

#include "automation/translation.h"
#include "spreadsheet/rules.h"

namespace spreadsheet {

StyleTable::StyleTable() {
    // The default style must come first, so that id 0 means no special format; its font name
    // likewise becomes font 0.
    styles_.emplace_back();
    index_.emplace(styles_.front(), 0);
    fontNames_.push_back(styles_.front().font.name);
}

// Takes in the fields one after another, with the flags shifted so that they land on different
// bits. Two styles that compare equal must hash alike, so a field may be added here only if the
// comparison looks at it too.
size_t StyleTable::StyleHash::operator()(const writers::CellStyle& s) const {
    size_t h = std::hash<std::string>()(s.font.name) ^ std::hash<std::string>()(s.numberFormat);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(std::bit_cast<uint64_t>(s.font.size));
    mix(s.font.bold | s.font.italic << 1 | s.font.underline << 2 | s.font.strikeOut << 3 |
        s.dateFormat << 4);
    mix(s.font.color);
    mix(static_cast<uint64_t>(s.fillColorIndex));
    for (const writers::BorderStyle& b : s.borders)
        mix(uint64_t(b.lineStyle) << 8 | uint64_t(b.weight));
    return h;
}

// Returns the position of the name, adding it when it is new, and remembers it in lastFontName_.
// The list only grows here, so positions handed out earlier keep their meaning.
uint32_t StyleTable::findFontName(std::string_view name) {
    for (size_t i = 0; i < fontNames_.size(); ++i)
        if (fontNames_[i] == name) return lastFontName_ = static_cast<uint32_t>(i);
    fontNames_.emplace_back(name);
    return lastFontName_ = static_cast<uint32_t>(fontNames_.size() - 1);
}

uint32_t StyleTable::numberFormatId(std::string_view code) {
    for (size_t i = 0; i < numberFormats_.size(); ++i)
        if (numberFormats_[i] == code) return static_cast<uint32_t>(i);
    numberFormats_.emplace_back(code);
    return static_cast<uint32_t>(numberFormats_.size() - 1);
}

void StyleTable::apply(writers::CellStyle& s, StyleProp prop, uint32_t value) const {
    auto p = static_cast<uint8_t>(prop);
    switch (prop) {
        case StyleProp::FontName:
            s.font.name = fontNames_[value];
            return;
        case StyleProp::FontSize:
            // The size travels as the bits of a float, not as a whole number; callers must pack it
            // the same way.
            s.font.size = std::bit_cast<float>(value);
            return;
        case StyleProp::Bold:
            s.font.bold = value;
            return;
        case StyleProp::Italic:
            s.font.italic = value;
            return;
        case StyleProp::Underline:
            s.font.underline = value;
            return;
        case StyleProp::StrikeOut:
            s.font.strikeOut = value;
            return;
        case StyleProp::FontColor:
            s.font.color = value;
            return;
        case StyleProp::Fill:
            s.fillColorIndex = static_cast<int>(value);
            return;
        case StyleProp::DateFormat:
            s.dateFormat = value;
            return;
        case StyleProp::NumberFormat:
            s.numberFormat = numberFormats_[value];
            return;
        default:
            break;
    }
    // The remaining properties are two runs of border entries, line styles first and weights after
    // them. The distance from the start of a run is the border's index: LineStyle + 2 changes
    // borders[2].
    auto line = static_cast<uint8_t>(StyleProp::LineStyle);
    auto weight = static_cast<uint8_t>(StyleProp::Weight);
    if (p >= line && p < weight)
        s.borders[p - line].lineStyle = static_cast<writers::LineStyle>(value);
    else
        s.borders[p - weight].weight = static_cast<writers::BorderWeight>(value);
}

uint32_t StyleTable::intern(const writers::CellStyle& style) {
    auto it = index_.find(style);
    if (it != index_.end()) return it->second;
    // Checked only for a format not seen before, so a full table still serves the existing ones.
    if (styles_.size() >= kMaxStyles)
        fail(EXCELDATOS_TR("spreadsheet",
                           "Too many different cell formats in the workbook (at most 64000)"));
    auto id = static_cast<uint32_t>(styles_.size());
    styles_.push_back(style);
    index_.emplace(style, id);
    return id;
}

uint32_t StyleTable::withSlow(uint32_t style, StyleProp prop, uint32_t value) {
    // Packs the change into one number: the value in the low 32 bits, the property from bit 32 and
    // the style from bit 40. Style ids stay far below the 24 bits left for them.
    uint64_t key = uint64_t(style) << 40 | uint64_t(prop) << 32 | value;
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    // The top 12 bits of the product pick a slot from 0 to 4095. Different changes can share a
    // slot, so the full key is compared and the newer one replaces the older.
    Slot& slot = cache_[h >> 52];
    if (slot.key != key) {
        // Must be a copy: intern may grow styles_, and a reference into it would then dangle.
        writers::CellStyle changed = styles_[style];
        apply(changed, prop, value);
        slot = Slot{key, intern(changed)};
    }
    // Noted on a cache hit as well, so last_ holds the latest change made through here for each
    // property.
    last_[static_cast<size_t>(prop)] = Transition{style, value, slot.result};
    return slot.result;
}

}  // namespace spreadsheet
