/*
 * Checks that the first colour choosePaletteColor gives is neither the panel's nor the back
 * wall's: a red panel and a green wall lead to yellow.
 */
#include <gtest/gtest.h>

#include <array>
#include <ios>

#include "chart/data/palette.h"

TEST(SeriesPalette, PanelAndBackWallColoursAreSkipped) {
    struct Case {
        TColor panel, backWall, first;
    };
    for (Case c : {Case{clBlack, clDefault, clRed}, Case{clRed, clDefault, clGreen},
                   Case{clRed, clGreen, clYellow}, Case{clWhite, clRed, clGreen}}) {
        std::array<int, 16> none{};
        EXPECT_EQ(choosePaletteColor(none, c.panel, c.backWall), c.first)
            << std::hex << c.panel << " " << c.backWall;
    }
}
