#pragma once

#include <cstdint>

#include "automation/variant.h"

// Colours as every provider reads and writes them: Color values are 0x00BBGGRR, ColorIndex an
// entry of the default palette.
namespace surface {

// The classic constants for no colour and the automatic one.
inline constexpr int32_t kNone = -4142;
inline constexpr int32_t kAutomatic = -4105;

// The 56-colour default palette, entries 1..56, as 0x00RRGGBB (in .xls files they are palette
// indices 8..63).
inline constexpr uint32_t kDefaultPaletteRgb[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// 0x00BBGGRR from 0x00RRGGBB and back.
inline constexpr uint32_t swapRedBlue(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Palette entry 1..56 as 0x00BBGGRR (the colour order of Color values); 0 for other indices.
inline constexpr uint32_t paletteColor(int index) {
    if (index < 1 || index > 56) return 0;
    return swapRedBlue(kDefaultPaletteRgb[index - 1]);
}
static_assert(paletteColor(15) == 0xC0C0C0 && paletteColor(3) == 0x0000FF);

// The palette entry of a colour 0x00BBGGRR, or kNone.
int32_t paletteIndexOf(uint32_t color);
// The entry a ColorIndex put chooses: 1..56, or 0 for none (kNone and kAutomatic).
int32_t checkColorIndex(int32_t index);

// A Color value as a colour 0x00BBGGRR: a colour as it is, a system colour reference as the
// colour it stands for; anything else is an AutomationError.
uint32_t colorCode(const automation::Variant& value);
uint32_t colorCode(uint32_t value);

}  // namespace surface
