/*
 * Checks colours and palette indexes given by a program and turns them into plain 0x00BBGGRR
 * values or indexes. A Variant is first reduced to 32 bits, then read as a plain colour or as a
 * system colour marked by the top bit; other values are refused through fail().
 */
#include "surface/colors.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "automation/translation.h"
#include "surface/rules.h"

namespace surface {

namespace {
// The classic system colours, 0x00BBGGRR, by index; 0xFFFFFFFF where there is none.
constexpr uint32_t kSystemColors[] = {
    0xC8D0D4, 0xA56E3A,   0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF,   0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080,   0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xFFFFFFFF, 0x800000, 0xF0CAA6, 0xC0C0C0,
};
}  // namespace

// Only an exact match counts, and the lowest index wins.
int32_t paletteIndexOf(uint32_t color) {
    for (int i = 1; i <= 56; ++i)
        if (paletteColor(i) == color) return i;
    return kNone;
}

int32_t checkColorIndex(int32_t index) {
    // None and automatic both become 0.
    if (index == kNone || index == kAutomatic) return 0;
    if (index < 1 || index > 56)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "ColorIndex takes 1 to 56 or -4142 (none), not %1"),
            {std::to_string(index)}));
    return index;
}

uint32_t colorCode(const automation::Variant& value) {
    // A negative integer keeps its bits: -2147483643 becomes 0x80000005, a system colour.
    if (value.type() == automation::VarType::Integer)
        return colorCode(static_cast<uint32_t>(value.asInt()));
    double d = value.toDouble();
    // NaN is refused too, as it never equals its own floor.
    if (d != std::floor(d) || d < INT32_MIN || d > UINT32_MAX)
        fail(automation::arg(EXCELDATOS_TR("surface", "'%1' is not a colour"), {value.toString()}));
    // Goes through int64_t because converting a negative double straight to an unsigned type is
    // undefined.
    return colorCode(static_cast<uint32_t>(static_cast<int64_t>(d)));
}

uint32_t colorCode(uint32_t v) {
    if (v <= 0xFFFFFF) return v;
    // Wraps around for smaller values, so the condition tests v as well. 0x80000001 gives entry 1,
    // 0xA56E3A.
    uint32_t index = v - 0x80000000u;
    if (v >= 0x80000000u && index < std::size(kSystemColors) && kSystemColors[index] != 0xFFFFFFFF)
        return kSystemColors[index];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    fail(automation::arg(EXCELDATOS_TR("surface", "The value %1 (hexadecimal) is not a colour"),
                         {hex}));
}

}  // namespace surface
