#pragma once

#include <optional>
#include <vector>

#include "chart/view/zoompan.h"

// The views a chart has shown since its automatic axes were last restored, oldest first; none
// stands for the automatic axes.
class ViewHistory {
  public:
    // Remembers `shown` as the view that a change is leaving.
    void leave(const std::optional<ChartView>& shown) { views_.push_back(shown); }
    // The view before the current one, forgotten in turn; the automatic axes when none is left.
    std::optional<ChartView> back();
    void clear() { views_.clear(); }
    bool empty() const { return views_.empty(); }

  private:
    std::vector<std::optional<ChartView>> views_;
};
