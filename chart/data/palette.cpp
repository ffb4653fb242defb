/*
 * Looks colours up in the series palette by a linear scan in palette order.
 */
#include "chart/data/palette.h"

int paletteIndex(TColor color) {
    for (std::size_t i = 0; i < kSeriesPalette.size(); ++i) {
        if (kSeriesPalette[i] == color)
            return static_cast<int>(i);
    }
    return -1;
}

TColor choosePaletteColor(const std::array<int, 16>& inUse, TColor panelColor,
                          TColor backWallColor) {
    // With clRed in use and a clGreen panel, clYellow is taken unless the back wall has it.
    for (std::size_t i = 0; i < kSeriesPalette.size(); ++i) {
        const TColor c = kSeriesPalette[i];
        if (inUse[i] == 0 && c != panelColor && c != backWallColor)
            return c;
    }
    return clRed;
}
