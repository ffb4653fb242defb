#pragma once

#include <cstddef>
#include <exception>
#include <string_view>
#include <vector>

// Taking lines of chart data text apart into value columns, a piece of the text at a time, so that
// pieces can be taken apart side by side and their columns appended in file order.
namespace chartfile {

// The values one piece gave, in file order: the X of every line and, per series k, Y + k.
struct LineColumns {
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
    // The first failure of the piece; the columns hold what came before it, so a failing line
    // leaves its X and the Y values before the failing one (series k has ys[k].size() points).
    std::exception_ptr error;
    // A NUL ended the text inside the piece: nothing after it counts.
    bool textEnded = false;
};

// The first CR, LF or NUL at or after `from`; text.size() when there is none.
std::size_t lineEnd(std::string_view text, std::size_t from);

// The first line start at or after `from`: just past a whole line end (CR LF, a lone CR, a lone LF)
// or the end of the text, which must itself end a line or the file.
std::size_t lineStartFrom(std::string_view text, std::size_t from);

// The number of series the first line asks for: the spaces after its X value.
int seriesCount(std::string_view firstLine);

// Takes apart the lines of a piece that starts at a line start and ends just past a line end or at
// the end of the file, for `series` series. The columns are emptied first.
void takeLines(std::string_view piece, int series, char decimalSeparator, LineColumns& out);

}  // namespace chartfile
