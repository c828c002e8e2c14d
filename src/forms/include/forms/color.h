#pragma once

#include <cstdint>

namespace forms {

// A colour as the system stores it: 0x00BBGGRR for a plain colour (red in the lowest byte), or
// 0x800000nn for a reference to the system colour number nn, resolved through the application
// palette when it is displayed.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor systemColor(int index) {
    return static_cast<TColor>(0x80000000u | index);
}
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clBtnText = systemColor(18);

constexpr bool isSystemColor(TColor c) {
    return (static_cast<uint32_t>(c) & 0xFF000000u) != 0;
}

}  // namespace forms
