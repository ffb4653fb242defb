#pragma once

#include <string>
#include <vector>

#include "chartfile/columnsink.h"

// A sink that keeps what a reader gives it, for comparing with what the file holds.
struct RecordingSink : chartfile::ColumnSink {
    std::vector<std::string> names;
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
    int begins = 0, clears = 0;

    void begin(std::size_t columns, std::span<const std::string> columnNames) override {
        ++begins;
        // One name per column, an unnamed one empty, however the reader gave them.
        names.assign(columnNames.begin(), columnNames.end());
        names.resize(columns);
        xs.clear();
        ys.assign(columns, {});
    }
    void reserve(std::size_t) override {}
    void append(std::span<const double> newXs, const chartfile::ColumnValues& newYs) override {
        xs.insert(xs.end(), newXs.begin(), newXs.end());
        for (std::size_t k = 0; k < newYs.size(); ++k)
            ys.at(k).insert(ys[k].end(), newYs[k].begin(), newYs[k].end());
    }
    void clear() override {
        ++clears;
        names.clear();
        xs.clear();
        ys.clear();
    }
};
