#pragma once

#include <cstddef>
#include <string>

namespace chartfile {

class ColumnSink;
class LoadProgress;

// How a load cuts the file: windows of up to `windowBytes`, cut at line ends into pieces of about
// `pieceBytes` (0: enough pieces for the threads, within bounds), taken apart on up to `threads`
// threads (0: one per core). The result is the same for every choice; tests choose small pieces
// to put their edges everywhere.
struct LoadPieces {
    std::size_t pieceBytes = 0;
    std::size_t windowBytes = std::size_t(16) << 20;
    unsigned threads = 0;
};

// Empties the sink, then begins one column per value column of the file's first line and hands
// it the values of every line in file order: X, and per column k its value + k, added in extended
// precision and rounded once. A `progress` hears how far the load is and may stop it, which
// leaves the sink empty. Running out of memory leaves it so too and throws EOutOfMemory.
void loadChart(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
               const LoadPieces& pieces = {}, LoadProgress* progress = nullptr);

}  // namespace chartfile
