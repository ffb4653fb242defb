#pragma once

#include <array>
#include <cstddef>

#include "chart/data/tcolor.h"

// The colours a chart hands out, in this order, to series attached without a colour of their own.
inline constexpr std::array<TColor, 16> kSeriesPalette = {
    clRed,  clGreen,  clYellow, clBlue,  clWhite,  clGray,   clFuchsia, clTeal,
    clNavy, clMaroon, clLime,   clOlive, clPurple, clSilver, clAqua,    clBlack};

// Index into kSeriesPalette of `color`, or -1 when it is not a palette colour.
int paletteIndex(TColor color);

// The first palette colour that no series has yet (inUse[i] counts the series holding
// kSeriesPalette[i]) and that is neither the panel nor the back-wall colour; clRed when none is
// left.
TColor choosePaletteColor(const std::array<int, 16>& inUse, TColor panelColor,
                          TColor backWallColor);
