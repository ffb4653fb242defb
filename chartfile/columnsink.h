#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace chartfile {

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
    virtual void append(std::span<const double> xs,
                        std::span<const std::span<const double>> ys) = 0;
    virtual void clear() = 0;
};

}  // namespace chartfile
