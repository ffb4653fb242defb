#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "chartfile/columnsink.h"

// A column sink that keeps what a reader gave it, as plain columns, and the order of the calls
// it heard: one letter each, c for clear, b begin, r reserve, a append.
struct ColumnRecorder : chartfile::ColumnSink {
    void begin(const std::vector<std::string>& columnNames) override {
        calls += 'b';
        names = columnNames;
        xs.clear();
        ys.assign(names.size(), {});
    }
    void reserve(std::size_t lines) override {
        calls += 'r';
        reserved = lines;
    }
    void append(std::span<const double> lineXs,
                std::span<const std::span<const double>> columnYs) override {
        calls += 'a';
        xs.insert(xs.end(), lineXs.begin(), lineXs.end());
        for (std::size_t k = 0; k < columnYs.size(); ++k)
            ys.at(k).insert(ys[k].end(), columnYs[k].begin(), columnYs[k].end());
    }
    void clear() override {
        calls += 'c';
        names.clear();
        xs.clear();
        ys.clear();
    }

    // How often `call` was heard.
    int count(char call) const { return static_cast<int>(std::ranges::count(calls, call)); }

    bool operator==(const ColumnRecorder& other) const {
        return names == other.names && xs == other.xs && ys == other.ys;
    }

    std::string calls;
    std::vector<std::string> names;
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
    std::size_t reserved = 0;
};
