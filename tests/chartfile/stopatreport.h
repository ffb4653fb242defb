#pragma once

#include <algorithm>
#include <cstddef>

#include "chartfile/loadprogress.h"

// A progress that stops the read at its `at`-th report (1: the first), keeping how many reports it
// heard and the most bytes any of them said were done.
struct StopAtReport final : chartfile::LoadProgress {
    explicit StopAtReport(int at) : at(at) {}
    bool keepGoing(std::size_t done, std::size_t) override {
        mostDone = std::max(mostDone, done);
        return ++reports < at;
    }

    int at;
    int reports = 0;
    std::size_t mostDone = 0;
};
