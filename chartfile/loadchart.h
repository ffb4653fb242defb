#pragma once

#include <cstddef>
#include <string>

namespace chartfile {

class ColumnSink;
class LoadProgress;

// How a load cuts the file: windows of up to `windowBytes`, cut at line ends into pieces of about
// `pieceBytes` (0: enough pieces for the threads, within bounds), taken apart on up to `threads`
// threads (0: one per core). The result is the same for every choice; tests choose small pieces
// to put their edges everywhere. A first line longer than `longestFirstLine` bytes is not read
// whole: it is no chart data, and it would take memory and time without a line end in sight.
struct LoadPieces {
    std::size_t pieceBytes = 0;
    // Two windows are held at a time, one taken apart while the next is read.
    std::size_t windowBytes = std::size_t(8) << 20;
    unsigned threads = 0;
    // A line longer than this, a piece of its own, is cut at spaces into parts that threads take
    // apart side by side; from the smallest piece on, lines are too few to keep every thread busy.
    std::size_t splitBytes = std::size_t(64) << 10;
    std::size_t longestFirstLine = std::size_t(64) << 20;
};

// Empties the sink, then begins one column per value column of the file's first line and hands
// it the values of every line in file order: X, and per column k its value + k, added in extended
// precision and rounded once. The file is read as it was when opened, up to its size then. A
// `progress` hears how far the load is from the start (the wait for another program's lock and
// the first line included) and may stop it, which leaves the sink empty. Running out of memory
// leaves it so too and throws EOutOfMemory. A first line longer than longestFirstLine throws the
// conversion error naming the value it holds at that bound.
void loadChart(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
               const LoadPieces& pieces = {}, LoadProgress* progress = nullptr);

}  // namespace chartfile
