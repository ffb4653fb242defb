#pragma once

#include <optional>

#include "chart/view/chartsettings.h"
#include "chart/view/zoompan.h"

class QKeyEvent;

// What a key does in a chart view that has the focus.
enum class ChartKey {
    PanLeft,
    PanRight,
    PanUp,
    PanDown,
    ZoomIn,
    ZoomOut,
    Restore,
    Back,
    Copy,
    Cancel,
    Menu
};

// The chart's key for `event`: arrows pan, + (or =) and - zoom about the centre, Home restores
// the automatic axes, Backspace returns to the view before, Ctrl+C copies the picture, Escape
// cancels a drag, Shift+F10 opens the chart menu (as the menu key does). Keys held
// with Alt or Meta are left to the window and its menu.
std::optional<ChartKey> chartKeyFor(const QKeyEvent& event);

// The view a pan or zoom key leads to from `shown`: the arrows move it by a tenth of its size
// along the directions `panning` allows, + and - zoom by one wheel notch about its centre when
// `zoom` allows, X no narrower than `xFloor`. None for the other keys and where the key may not
// act.
std::optional<ChartView> keyedView(ChartKey key, const ChartView& shown, bool zoom,
                                   TPanningMode panning, double xFloor = 0);
