#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace chartfile {

// The Y values of a run of lines, column k's at k: a list of spans, or the columns side by side in
// one block, which a reader of many columns hands over at no cost per column.
class ColumnValues {
  public:
    ColumnValues(std::span<const std::span<const double>> columns)
        : columns_(columns), count_(columns.size()) {}
    ColumnValues(const std::vector<std::span<const double>>& columns)
        : ColumnValues(std::span(columns)) {}
    // `count` columns, column k from block + k * stride on, `lines` values long but for those
    // from `shortFrom` on, which lack the last line's value.
    ColumnValues(const double* block, std::size_t count, std::size_t stride, std::size_t lines,
                 std::size_t shortFrom)
        : block_(block),
          inBlock_(true),
          count_(count),
          stride_(stride),
          lines_(lines),
          shortFrom_(shortFrom) {}

    std::size_t size() const { return count_; }
    std::span<const double> operator[](std::size_t k) const {
        if (!inBlock_)
            return columns_[k];
        return {block_ + k * stride_, lines_ - (k >= shortFrom_ && lines_ > 0)};
    }

  private:
    std::span<const std::span<const double>> columns_;
    const double* block_ = nullptr;  // null for columns of no values
    bool inBlock_ = false;
    std::size_t count_ = 0, stride_ = 0, lines_ = 0, shortFrom_ = 0;
};

// Where a reader of chart data puts what it reads, in file order, so that the readers know
// nothing of what shows the columns. A reader calls clear() before it opens its file, so that
// what the sink held goes even when the file cannot be read; begin() once it knows its columns,
// then append() for each run of lines, and clear() again when what it gave must go (a stopped
// read, or one that ran out of memory).
class ColumnSink {
  public:
    virtual ~ColumnSink() = default;
    // `columns` Y columns, named by `names`: none (every column unnamed, as a reader of many
    // columns gives them at no cost per column), or one per column, an empty one unnamed.
    virtual void begin(std::size_t columns, std::span<const std::string> names = {}) = 0;
    // Room for about `lines` more lines in every column; a hint only.
    virtual void reserve(std::size_t lines) = 0;
    // The next lines: their X values and, per column k, its Y values. ys[k].size() <= xs.size():
    // a failing last line gives only the values before the failing one.
    virtual void append(std::span<const double> xs, const ColumnValues& ys) = 0;
    // Runs of lines one after another, each as append() takes it: the same as appending them one
    // by one, which is all it does unless a sink can do better with them together.
    struct Run {
        std::span<const double> xs;
        ColumnValues ys;
    };
    virtual void appendRuns(std::span<const Run> runs) {
        for (const Run& run : runs)
            append(run.xs, run.ys);
    }
    virtual void clear() = 0;
};

}  // namespace chartfile
