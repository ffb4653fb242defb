#pragma once

#include <QPointF>
#include <optional>

#include "chart/paint/chartlayout.h"

// The part of a chart under the mouse, from where its layout put everything.
enum class ChartPart {
    None,        // the margins, the title, the corner below the left axis
    Plot,        // from the plot's first to its last pixel
    BottomAxis,  // below the plot, across its width: the bottom axis' ticks and labels
    LeftAxis,    // left of the plot, along its height: the left axis' ticks and labels
    Legend,      // inside the legend's frame
};

ChartPart chartPartAt(const ChartLayout& l, QPointF at);

// The index into l.legendRows of the row at `at`: the frame's width, the row's height.
std::optional<std::size_t> legendRowAt(const ChartLayout& l, QPointF at);
