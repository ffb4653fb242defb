#pragma once

#include <optional>

class QKeyEvent;

// What a key does in a chart view that has the focus.
enum class ChartKey { PanLeft, PanRight, PanUp, PanDown, ZoomIn, ZoomOut, Restore, Back, Copy };

// The chart's key for `event`: arrows pan, + (or =) and - zoom about the centre, Home restores
// the automatic axes, Backspace returns to the view before, Ctrl+C copies the picture. Keys held
// with Alt or Meta are left to the window and its menu.
std::optional<ChartKey> chartKeyFor(const QKeyEvent& event);
