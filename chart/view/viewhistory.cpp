/*
 * Hands views back newest first; nullopt also stands for remembered automatic axes.
 */
#include "chart/view/viewhistory.h"

std::optional<ChartView> ViewHistory::back() {
    if (views_.empty())
        return std::nullopt;
    const std::optional<ChartView> v = views_.back();
    views_.pop_back();
    return v;
}
