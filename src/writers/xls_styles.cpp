/*
 * Hands out XF indices for the pairs of style and date flag in use, and writes the records that
 * describe them. xfIndex() fills used_ in order of first use, and write() derives the fonts,
 * number formats, XF records and palette from that list. The indices therefore have to be
 * requested before write() runs: a pair first seen afterwards has an index but no record.
 */
#include "xls_styles.h"

#include <algorithm>
#include <cmath>

#include "writers/text_encoding.h"

namespace writers::biff {

namespace {

constexpr size_t kBuiltInStyleXfs = 15;
constexpr uint8_t kStyleFontOnly = 0xF4;  // style XFs 1..14 define their font only
constexpr uint8_t kCellAllAttributes = 0xFC;
constexpr size_t kMaxFontName = 255;

// Font 0 is written four times, as records 0..3; font n >= 1 is the record after them at index
// n + 4, because index 4 is never used.
uint16_t fontRecordIndex(size_t font) {
    return static_cast<uint16_t>(font == 0 ? 0 : font + 4);
}

bool hasColor(const FontStyle& font) {
    return font.color != 0;
}

// Sum of the squared differences of the three low bytes, so both colours need the same channel
// order: 0xFF0000 and 0xFE0002 are 1 + 4 = 5 apart.
int colorDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

size_t nearestDefaultEntry(uint32_t rgb) {
    size_t best = 0;
    for (size_t i = 1; i < kPaletteSize; ++i) {
        if (colorDistance(kDefaultPaletteRgb[i], rgb) <
            colorDistance(kDefaultPaletteRgb[best], rgb)) {
            best = i;
        }
    }
    return best;
}

FontRecord fontRecord(const FontStyle& font, uint16_t colorIndex) {
    FontRecord record;
    // Twips are twentieths of a point, so 10.5 points give 210. The clamp keeps the size within 1
    // to 409 points.
    record.heightTwips = static_cast<uint16_t>(std::clamp(std::lround(font.size * 20), 20L, 8180L));
    record.bold = font.bold;
    record.italic = font.italic;
    record.underline = font.underline;
    record.strikeOut = font.strikeOut;
    record.colorIndex = colorIndex;
    record.name = utf8ToUtf16(font.name).substr(0, kMaxFontName);
    return record;
}

}  // namespace

uint16_t XlsStyles::Palette::indexOf(uint32_t color) const {
    for (const auto& [value, index] : fontColors) {
        if (value == color) return index;
    }
    return kAutomaticFontColor;
}

XlsStyles::XlsStyles(const WorkbookSource& book)
    : book_(book), xfOf_(static_cast<size_t>(book.styleCount()) * 2, -1) {}

uint16_t XlsStyles::xfIndex(uint32_t style, bool date) {
    if (style >= book_.styleCount()) style = 0;
    // A style with a date format of its own has one slot for both kinds of cell: style 3 then uses
    // slot 7 whether or not date was passed.
    date = date || book_.style(style).dateFormat;
    if (style == 0 && !date) return kDefaultCellXf;
    int32_t& slot = xfOf_[static_cast<size_t>(style) * 2 + (date ? 1 : 0)];
    if (slot < 0) {
        // xfCount() is the next free index only while the pair is not yet in used_, so the slot is
        // filled before push_back().
        slot = static_cast<int32_t>(xfCount());
        used_.push_back({style, date});
    }
    return static_cast<uint16_t>(slot);
}

// Fill colours are entries of the default palette and keep them. A font colour that is in the
// default palette uses its entry; other font colours replace entries that nothing uses (from the
// last one backwards), or take the nearest default colour when none is left.
XlsStyles::Palette XlsStyles::buildPalette() const {
    Palette palette;
    std::copy(std::begin(kDefaultPaletteRgb), std::end(kDefaultPaletteRgb), palette.rgb.begin());
    std::array<bool, kPaletteSize> reserved{};
    std::vector<uint32_t> custom;
    const auto addFontColor = [&](uint32_t color) {
        if (palette.indexOf(color) != kAutomaticFontColor) return;
        // The palette is compared in converted form, while fontColors keeps the unconverted colour
        // as its key, because indexOf() is asked for that one.
        const uint32_t rgb = bgrToRgb(color);
        const auto entry =
            std::find(std::begin(kDefaultPaletteRgb), std::end(kDefaultPaletteRgb), rgb);
        if (entry == std::end(kDefaultPaletteRgb)) {
            if (std::find(custom.begin(), custom.end(), color) == custom.end())
                custom.push_back(color);
            return;
        }
        const auto i = static_cast<size_t>(entry - std::begin(kDefaultPaletteRgb));
        reserved[i] = true;
        palette.fontColors.emplace_back(color, static_cast<uint16_t>(kFirstPaletteIndex + i));
    };
    for (const UsedXf& used : used_) {
        const CellStyle& style = book_.style(used.style);
        // Fill indices count from 1, and a value outside 1 to 56 means no fill. The entry is
        // reserved so that no custom font colour replaces it.
        if (style.fillColorIndex >= 1 && style.fillColorIndex <= 56) {
            reserved[style.fillColorIndex - 1] = true;
        }
        if (hasColor(style.font)) addFontColor(style.font.color);
    }
    // Font 0 is written even when used_ does not contain style 0, so its colour needs an entry as
    // well.
    if (hasColor(book_.style(0).font)) addFontColor(book_.style(0).font.color);
    // Custom colours wait until here because the loop above can reserve entries up to its last
    // style. With just the last entry reserved, the first custom colour gets the one before it and
    // the next colour the one before that.
    size_t free = kPaletteSize;
    for (uint32_t color : custom) {
        while (free > 0 && reserved[free - 1]) --free;
        size_t entry = 0;
        if (free > 0) {
            entry = --free;
            palette.rgb[entry] = bgrToRgb(color);
            palette.changed = true;
        } else {
            entry = nearestDefaultEntry(bgrToRgb(color));
        }
        palette.fontColors.emplace_back(color, static_cast<uint16_t>(kFirstPaletteIndex + entry));
    }
    return palette;
}

// Font 0 is the default style's font; every other distinct font of a style in use follows.
std::vector<FontStyle> XlsStyles::buildFonts() const {
    std::vector<FontStyle> fonts{book_.style(0).font};
    for (const UsedXf& used : used_) {
        const FontStyle& font = book_.style(used.style).font;
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
    }
    return fonts;
}

XfRecord XlsStyles::cellXf(const UsedXf& used, const std::vector<FontStyle>& fonts,
                           std::vector<std::string>& numberFormats) const {
    const CellStyle& style = book_.style(used.style);
    XfRecord xf;
    // The search finds a match, since buildFonts() has listed the fonts of style 0 and of each
    // used pair.
    const auto font = std::find(fonts.begin(), fonts.end(), style.font) - fonts.begin();
    xf.font = fontRecordIndex(static_cast<size_t>(font));
    xf.format = numberFormatIndex(style, used.date, numberFormats);
    xf.usedAttributes = kCellAllAttributes;
    xf.left = borderLine(style.borders[static_cast<int>(Edge::Left)]);
    xf.right = borderLine(style.borders[static_cast<int>(Edge::Right)]);
    xf.top = borderLine(style.borders[static_cast<int>(Edge::Top)]);
    xf.bottom = borderLine(style.borders[static_cast<int>(Edge::Bottom)]);
    if (style.fillColorIndex >= 1 && style.fillColorIndex <= 56) {
        xf.fillColor = static_cast<uint16_t>(kFirstPaletteIndex + style.fillColorIndex - 1);
    }
    return xf;
}

void XlsStyles::write(RecordStream& out) const {
    const Palette palette = buildPalette();
    const std::vector<FontStyle> fonts = buildFonts();
    const auto colorOf = [&](const FontStyle& font) {
        return hasColor(font) ? palette.indexOf(font.color) : kAutomaticFontColor;
    };
    // Fonts 0..3 are the default font; the fifth record is font index 5.
    for (int i = 0; i < 4; ++i) writeFont(out, fontRecord(fonts[0], colorOf(fonts[0])));
    for (size_t i = 1; i < fonts.size(); ++i)
        writeFont(out, fontRecord(fonts[i], colorOf(fonts[i])));

    // The styles' own number formats go between the fonts and the XF records.
    std::vector<std::string> numberFormats;
    // This is XF kDefaultCellXf, which xfIndex() returns without adding it to used_, so it has to
    // come first. Building the XF records also fills numberFormats, which is why they are built
    // before the formats are written but written after them.
    std::vector<XfRecord> cellXfs{cellXf({0, false}, fonts, numberFormats)};
    for (const UsedXf& used : used_) cellXfs.push_back(cellXf(used, fonts, numberFormats));
    for (size_t i = 0; i < numberFormats.size(); ++i)
        writeFormat(out, static_cast<uint16_t>(kFirstCustomFormat + i),
                    utf8ToUtf16(numberFormats[i]));

    // With the 14 copies below this makes style XFs 0 to 14, so the cell XFs start at the index
    // after them.
    XfRecord normal;
    normal.styleXf = true;
    writeXf(out, normal);
    for (size_t i = 1; i < kBuiltInStyleXfs; ++i) {
        XfRecord builtIn = normal;
        // XFs 1 and 2 take font 1, XFs 3 and 4 font 2 and the rest font 0; these font records all
        // hold the same default font.
        builtIn.font = i <= 2 ? 1 : i <= 4 ? 2 : 0;
        builtIn.usedAttributes = kStyleFontOnly;
        writeXf(out, builtIn);
    }
    for (const XfRecord& xf : cellXfs) writeXf(out, xf);

    writeNormalStyle(out);
    if (palette.changed) writePalette(out, palette.rgb);
}

}  // namespace writers::biff
