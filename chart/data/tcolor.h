#pragma once

#include <cstdint>

// A colour value 0x00BBGGRR: red in the low byte, as the chart data and the palette store it.
using TColor = std::uint32_t;

// "No colour of its own": the series colour (or, for a series, one its chart chooses) applies.
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr int redOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int greenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int blueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
