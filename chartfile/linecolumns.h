#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "chartfile/columnsink.h"

// Taking lines of chart data text apart into value columns, a piece of the text at a time, so that
// pieces can be taken apart side by side and their columns appended in file order.
namespace chartfile {

// The values one piece gave, in file order: the X of every line and, per series k, Y + k. A failing
// line leaves its X and the Y values before the failing one, so the last line may be short.
// Pieces taken apart side by side sit next to each other in a vector: each has cache lines (and
// their neighbours, which the processor fetches in pairs) of its own.
class alignas(128) LineColumns {
  public:
    // Empties the columns for `series` series and room for about `lines` lines.
    void reset(int series, std::size_t lines);
    // A line starts with its X; its Y values follow in series order. Inline: once per value.
    void addX(double x) {
        if (xs_.size() == stride_)
            grow();
        xs_.push_back(x);
        lastLineYs_ = 0;
    }
    void addY(double y) {
        ys_[static_cast<std::size_t>(lastLineYs_) * stride_ + xs_.size() - 1] = y;
        ++lastLineYs_;
    }
    // The columns of `pieces` one after the other, up to the first that failed or ended the text.
    void join(std::span<const LineColumns> pieces) {
        startJoin(pieces);
        joinYs(pieces, 0, series_);
    }
    // join() in parts: startJoin() takes the pieces' X and makes room, then joinYs() copies the
    // values of series [from, to), which calls for distinct series may do side by side.
    void startJoin(std::span<const LineColumns> pieces);
    void joinYs(std::span<const LineColumns> pieces, int from, int to);

    // One line taken apart in parts side by side, alone in the columns: beginSplitLine() empties
    // them for it, the parts put its Y values by series (each series once, from any thread), and
    // endSplitLine() gives it its X and the number of Y values that count, those before a failing
    // one. A line whose X failed adds nothing.
    void beginSplitLine(int series) { reset(series, 1); }
    void putY(int k, double y) { ys_[static_cast<std::size_t>(k)] = y; }
    void endSplitLine(const double* x, int ys) {
        if (x == nullptr)
            return;
        xs_.push_back(*x);
        lastLineYs_ = ys;
    }

    int series() const { return series_; }
    std::span<const double> xs() const { return xs_; }
    // Series k's values: one per line, but for series the short last line has no value for.
    std::span<const double> ys(int k) const {
        const std::size_t count = xs_.size() - (k >= lastLineYs_ && !xs_.empty());
        return {ys_.get() + static_cast<std::size_t>(k) * stride_, count};
    }
    // Every series' values, as ys(k) gives them.
    ColumnValues values() const {
        return {ys_.get(), static_cast<std::size_t>(series_), stride_, xs_.size(),
                static_cast<std::size_t>(lastLineYs_)};
    }

    // The first failure of the piece; the columns hold what came before it.
    std::exception_ptr error;
    // A NUL ended the text inside the piece: nothing after it counts.
    bool textEnded = false;

  private:
    void grow();

    int series_ = 0;
    std::vector<double> xs_;
    // Series k's values from k * stride_ on, the columns side by side in one block of room for
    // ysRoom_ values. Only the values given are ever read: the block is not cleared, so that its
    // pages are first written where the values go, by the thread that writes them.
    std::unique_ptr<double[]> ys_;
    std::size_t ysRoom_ = 0;
    std::size_t stride_ = 0;
    // The number of Y values the last line gave.
    int lastLineYs_ = 0;
    // The pieces startJoin() took.
    std::size_t joinedPieces_ = 0;
};

// Takes the value in front of the first space off the rest of a line, the space included. With no
// space left nothing is taken and the value is empty, so a value not followed by a space fails to
// convert, as does one that is missing.
std::string_view takeValue(std::string_view& rest);

// The first CR, LF or NUL at or after `from`; text.size() when there is none.
std::size_t lineEnd(std::string_view text, std::size_t from);

// The first line start at or after `from`: just past a whole line end (CR LF, a lone CR, a lone LF)
// or the end of the text, which must itself end a line or the file.
std::size_t lineStartFrom(std::string_view text, std::size_t from);

// The number of series the first line asks for: the spaces after its X value.
int seriesCount(std::string_view firstLine);

// A piece that is one long line, cut just past spaces into parts of whole values. Each space ends
// exactly one value, so a cut's value is the number of spaces before it (0 the X, k + 1 series k).
struct SplitLine {
    struct Part {
        std::size_t at = 0;  // where the part starts in the piece
        int first = 0;       // its first value; it reads up to the next part's
    };
    std::vector<Part> parts;
    std::size_t end = 0;    // the line's CR, LF or NUL in the piece, or the piece's end
    bool textEnds = false;  // a NUL ends it, and the text
};

// Where a piece that starts at a line start is one line longer than `longerThan` bytes: cuts it
// for `series` series into parts of about `partBytes`, none past the last value read. False, with
// `out` unchanged, where the piece holds more than that line or the line is no longer.
bool splitLine(std::string_view piece, int series, std::size_t longerThan, std::size_t partBytes,
               SplitLine& out);

// What one part of a split line gave: the X where it starts the line, and the index of the value
// that failed first with its error.
struct PartResult {
    double x = 0;
    int failed = -1;  // none
    std::exception_ptr error;
};

// Takes part `part` of the line apart into `out` (begun with beginSplitLine), each value read as
// takeLines reads it, so that every value gives the same double or fails with the same error.
void takeLinePart(std::string_view piece, const SplitLine& line, std::size_t part, int series,
                  char decimalSeparator, LineColumns& out, PartResult& result);

// Ends the split line in `out` as takeLines would have: the first failure in file order counts,
// nothing after it does; a NUL ending the line ends the text. The piece's text is not read again.
void endSplitLine(const SplitLine& line, std::span<const PartResult> results, int series,
                  LineColumns& out);

// Whether a long line can be taken apart in parts for this separator: where it is a space, a line
// end or a NUL, the values' one-pass reading and plain scan do not stop at spaces alone.
bool linesSplit(char decimalSeparator);

// Takes apart the lines of a piece that starts at a line start and ends just past a line end or at
// the end of the file, for `series` series. The columns are emptied first.
void takeLines(std::string_view piece, int series, char decimalSeparator, LineColumns& out);

}  // namespace chartfile
