#include "text_metrics/text_metrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string_view>

namespace text_metrics {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Line heights (ascender + descender, in ems) of families whose vertical metrics are the same in
// every style and on every system: a row in one of them needs no font file, so a run that fits
// nothing never sets up fontconfig. Liberation Sans is metric-compatible with Arial.
struct KnownLineHeight {
    std::string_view family;
    double lineHeight;
};
constexpr KnownLineHeight kKnownLineHeights[] = {
    {"Arial", (1854.0 + 434.0) / 2048.0},
    {"Liberation Sans", (1854.0 + 434.0) / 2048.0},
};

// The known line height of a family (named without regard to ASCII case), or 0.
double knownLineHeight(std::string_view family) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const KnownLineHeight& known : kKnownLineHeights)
        if (std::equal(family.begin(), family.end(), known.family.begin(), known.family.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return known.lineHeight;
    return 0;
}

// Decodes one UTF-8 character; invalid bytes read as U+FFFD.
char32_t nextChar(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

struct TextMetrics::Library {
    FT_Library ft = nullptr;
    Library() { FT_Init_FreeType(&ft); }
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

// One font file: its advances in font units, ASCII in a table, the rest in a map.
struct TextMetrics::Face {
    FT_Face face = nullptr;
    double unitsPerEm = 2048;
    double lineHeight = 1.149;  // ascender + descender, in ems
    double boldExtra = 0;       // ems added per glyph when bold is synthesized
    std::array<float, 128> ascii{};
    std::unordered_map<char32_t, float> other;

    ~Face() {
        if (face) FT_Done_Face(face);
    }
    // The advances of ASCII are read when the face is opened; others when first measured.
    void loadAscii() {
        for (char32_t c = 0; c < 128; ++c) ascii[c] = load(c);
    }
    float advance(char32_t c) {
        if (c < 128) return ascii[c];
        auto it = other.find(c);
        if (it != other.end()) return it->second;
        return other.emplace(c, load(c)).first->second;
    }
    float load(char32_t c) const {
        if (!face) return c < 32 ? 0.0f : 0.556f;  // no font at all: Arial's digit width
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0;
        return static_cast<float>(face->glyph->advance.x / unitsPerEm + boldExtra);
    }
};

TextMetrics& TextMetrics::instance() {
    thread_local TextMetrics metrics;
    return metrics;
}

TextMetrics::~TextMetrics() {
    faces_.clear();
}

TextMetrics::Face& TextMetrics::face(const FontDescription& font) {
    std::string key = font.name;
    key += font.bold ? "\1b" : "\1r";
    key += font.italic ? 'i' : 'n';
    if (lastFace_ && key == lastKey_) return *lastFace_;
    auto& slot = faces_[key];
    if (!slot) {
        if (!library_) library_ = std::make_unique<Library>();
        slot = std::make_unique<Face>();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        int index = 0;
        int weight = 0;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            library_->ft) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FT_Face f = nullptr;
            if (FT_New_Face(library_->ft, reinterpret_cast<const char*>(file), index, &f) == 0) {
                slot->face = f;
                slot->unitsPerEm = f->units_per_EM ? f->units_per_EM : 2048;
                if (f->ascender - f->descender > 0)
                    slot->lineHeight = (f->ascender - f->descender) / slot->unitsPerEm;
                if (font.bold && weight < FC_WEIGHT_DEMIBOLD) slot->boldExtra = 1.0 / 32;
            }
        }
        slot->loadAscii();
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    lastKey_ = std::move(key);
    lastFace_ = slot.get();
    return *slot;
}

TextMetrics::Font TextMetrics::font(const FontDescription& font) {
    return Font{&face(font), font.size * kPixelsPerPoint};
}

double TextMetrics::textWidth(Font font, std::string_view text) {
    Face& f = *font.face;
    double ems = 0;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ems += f.ascii[b];
            ++i;
        } else {
            ems += f.advance(nextChar(text, i));
        }
    }
    return ems * font.pixelsPerEm;
}

double TextMetrics::rowHeight(const FontDescription& font) {
    double lineHeight = knownLineHeight(font.name);
    if (lineHeight == 0) lineHeight = face(font).lineHeight;
    double pixels = std::round(lineHeight * font.size * kPixelsPerPoint) + 2;
    return pixels / kPixelsPerPoint;
}

double TextMetrics::digitWidth(const FontDescription& font) {
    return std::round(face(font).advance('0') * font.size * kPixelsPerPoint);
}

}  // namespace text_metrics
