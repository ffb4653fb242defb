#include "chartfile/linecolumns.h"

#include <emmintrin.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chartfile/numbertext/doublerounding.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/numbertext/plainnumber.h"

namespace chartfile {

namespace {

double readValue(std::string_view& rest, char decimalSeparator) {
    return toDouble(textToNumber(takeValue(rest), decimalSeparator));
}

// y + k as the shift is defined: added in extended precision and rounded once, to the double
// stored; in double arithmetic where that gives the same bits.
[[gnu::always_inline]] inline double shifted(double y, int k) {
    const double shift = k;
    const double sum = y + shift;
    // The exact sum is a multiple of y's step or of 1, whichever is less; where that is no less
    // than 2^-63 of the sum (y at least 2^-11 of it, the sum below 2^64), the extended sum is
    // exact, and its one rounding to a double is the double sum. Ties among them too, which the
    // check below must leave to the extended way: y from 0.5 to 1 with its last bit set, plus 1.
    const int yField = static_cast<int>(std::bit_cast<std::uint64_t>(y) >> 52 & 0x7FF);
    const int sumField = static_cast<int>(std::bit_cast<std::uint64_t>(sum) >> 52 & 0x7FF);
    if (yField != 0 && yField + 11 >= sumField && sumField <= 1023 + 63)
        return sum;
    // The sum's exact error (Knuth's two-sum).
    const double kept = sum - y;
    const double error = (y - (sum - kept)) + (shift - kept);
    if (roundsTwiceAsOnce(sum, error))
        return sum;
    return toDouble(static_cast<long double>(y) + k);
}

// The rest of a line from its value `first` on (0 the X, k + 1 series k), the whole way: each
// value taken off in front of its space and read as a whole text, which throws where it fails.
void takeRest(std::string_view rest, int first, int series, char decimalSeparator,
              LineColumns& out) {
    if (first == 0)
        out.addX(readValue(rest, decimalSeparator));
    for (int k = std::max(first - 1, 0); k < series; ++k)
        out.addY(shifted(readValue(rest, decimalSeparator), k));
}

// Whether the one pass and the plain scan read each value up to its space and no further, so that
// a value is read the same from wherever its text starts.
constexpr bool readsToSpaces(char decimalSeparator) {
    return decimalSeparator != '\r' && decimalSeparator != '\n' && decimalSeparator != '\0' &&
           decimalSeparator != ' ';
}

// Takes the line that starts at `p` and returns its end: its CR, LF or NUL, or `end`. Each value
// is read in one pass up to its space; a value that the pass cannot read, the rest of the line
// takes the whole way, so that it fails as it always has.
[[gnu::always_inline]] inline const char* takeLine(const char* p, const char* end, int series,
                                                   char decimalSeparator, LineColumns& out) {
    const char* const start = p;
    // A separator that ends lines would let the one pass read across a line end.
    const bool onePass =
        decimalSeparator != '\r' && decimalSeparator != '\n' && decimalSeparator != '\0';
    // A space for the separator would be taken for the value's end.
    const bool plain = onePass && decimalSeparator != ' ';
    double value = 0;
    for (int v = 0; v <= series; ++v) {
        plainnumber::Plain number;
        const char* next = plain ? plainnumber::scan(p, end, decimalSeparator, number) : nullptr;
        if (next != nullptr && *next == ' ' && plainnumber::roundedTwice(number, value))
            ++next;
        else
            next = onePass ? readNumberBeforeSpace(p, end, decimalSeparator, value) : nullptr;
        if (next == nullptr) {
            const char* const lineEnd =
                start + chartfile::lineEnd({start, std::size_t(end - start)}, 0);
            takeRest({p, std::size_t(lineEnd - p)}, v, series, decimalSeparator, out);
            return lineEnd;
        }
        if (v == 0)
            out.addX(value);
        else
            out.addY(shifted(value, v - 1));
        p = next;
    }
    // Values beyond the series are left alone.
    if (p == end || *p == '\r' || *p == '\n' || *p == '\0')
        return p;
    return p + chartfile::lineEnd({p, std::size_t(end - p)}, 0);
}

}  // namespace

std::string_view takeValue(std::string_view& rest) {
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos)
        return {};
    const std::string_view value = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    return value;
}

namespace {

// The bytes of a 16-byte block that equal c, as bits.
unsigned equalBits(__m128i block, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

// The first CR or LF at or after `from`, and with `nul` the first NUL too; text.size() when
// there is none. Sixteen bytes at a time.
std::size_t firstBreak(std::string_view text, std::size_t from, bool nul) {
    std::size_t i = from;
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const unsigned found =
            (nul ? equalBits(block, '\0') : 0) | equalBits(block, '\r') | equalBits(block, '\n');
        if (found != 0)
            return i + static_cast<std::size_t>(std::countr_zero(found));
    }
    for (; i < text.size(); ++i)
        if ((nul && text[i] == '\0') || text[i] == '\r' || text[i] == '\n')
            return i;
    return text.size();
}

}  // namespace

std::size_t lineEnd(std::string_view text, std::size_t from) {
    return firstBreak(text, from, true);
}

std::size_t lineStartFrom(std::string_view text, std::size_t from) {
    if (from > 0 && from <= text.size() && text[from - 1] == '\n')
        return from;
    if (from > 0 && from < text.size() && text[from - 1] == '\r' && text[from] != '\n')
        return from;
    const std::size_t i = firstBreak(text, std::min(from, text.size()), false);
    if (i == text.size())
        return i;
    if (text[i] == '\n')
        return i + 1;
    return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
}

int seriesCount(std::string_view firstLine) {
    takeValue(firstLine);
    int count = 0;
    for (; firstLine.find(' ') != std::string_view::npos; ++count)
        takeValue(firstLine);
    return count;
}

bool linesSplit(char decimalSeparator) {
    return readsToSpaces(decimalSeparator);
}

bool splitLine(std::string_view piece, int series, std::size_t longerThan, std::size_t partBytes,
               SplitLine& out) {
    // One pass, sixteen bytes at a time: the line's end, and a cut just past the first space of
    // the first block from each target on, the spaces before it counted.
    const char* const line = piece.data();
    const std::size_t size = piece.size();
    std::vector<SplitLine::Part> parts(1);
    std::size_t spaces = 0, target = partBytes, end = size, i = 0;
    bool cutting = true;
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const unsigned breaks =
            equalBits(block, '\r') | equalBits(block, '\n') | equalBits(block, '\0');
        unsigned found = equalBits(block, ' ');
        if (breaks != 0) {
            end = i + static_cast<std::size_t>(std::countr_zero(breaks));
            found &= (1u << (end - i)) - 1;
        }
        if (cutting && i >= target && found != 0) {
            const std::size_t cut = i + static_cast<std::size_t>(std::countr_zero(found)) + 1;
            // Values past the series are not read.
            cutting = spaces + 1 <= static_cast<std::size_t>(series);
            if (cutting) {
                parts.push_back({cut, static_cast<int>(spaces + 1)});
                target = cut + partBytes;
            }
        }
        spaces += static_cast<std::size_t>(std::popcount(found));
        if (breaks != 0)
            break;
    }
    if (end == size)
        for (; i < size; ++i)
            if (line[i] == '\r' || line[i] == '\n' || line[i] == '\0') {
                end = i;
                break;
            }
    if (end <= longerThan)
        return false;
    // Past the line only its own line end, if any.
    const std::size_t after = size - end;
    if (after > 2 || (after == 2 && (line[end] != '\r' || line[end + 1] != '\n')))
        return false;
    out.end = end;
    out.textEnds = after > 0 && line[end] == '\0';
    out.parts = std::move(parts);
    return true;
}

namespace {

[[gnu::always_inline]] inline void takePart(std::string_view piece, const SplitLine& line,
                                            std::size_t part, int series, char decimalSeparator,
                                            LineColumns& out, PartResult& result) {
    const char* p = piece.data() + line.parts[part].at;
    const char* const end = piece.data() + piece.size();
    const int last = part + 1 < line.parts.size() ? line.parts[part + 1].first : series + 1;
    int v = line.parts[part].first;
    const auto put = [&](int value, double read) {
        if (value == 0)
            result.x = read;
        else
            out.putY(value - 1, shifted(read, value - 1));
    };
    try {
        // As takeLine reads them: in one pass, from a value that cannot be so read the whole way.
        for (; v < last; ++v) {
            double value = 0;
            plainnumber::Plain number;
            const char* next = plainnumber::scan(p, end, decimalSeparator, number);
            if (next != nullptr && *next == ' ' && plainnumber::roundedTwice(number, value))
                ++next;
            else
                next = readNumberBeforeSpace(p, end, decimalSeparator, value);
            if (next == nullptr)
                break;
            put(v, value);
            p = next;
        }
        std::string_view rest(p, std::size_t(piece.data() + line.end - p));
        for (; v < last; ++v)
            put(v, readValue(rest, decimalSeparator));
    } catch (...) {
        result.failed = v;
        result.error = std::current_exception();
    }
}

// With fused multiply-add, as takeLines.
[[gnu::target("fma")]] void takePartFused(std::string_view piece, const SplitLine& line,
                                          std::size_t part, int series, char decimalSeparator,
                                          LineColumns& out, PartResult& result) {
    takePart(piece, line, part, series, decimalSeparator, out, result);
}

}  // namespace

void takeLinePart(std::string_view piece, const SplitLine& line, std::size_t part, int series,
                  char decimalSeparator, LineColumns& out, PartResult& result) {
    static const bool fused = __builtin_cpu_supports("fma");
    if (fused)
        takePartFused(piece, line, part, series, decimalSeparator, out, result);
    else
        takePart(piece, line, part, series, decimalSeparator, out, result);
}

void endSplitLine(const SplitLine& line, std::span<const PartResult> results, int series,
                  LineColumns& out) {
    const PartResult* failing = nullptr;
    for (const PartResult& result : results)
        if (result.error) {
            failing = &result;
            break;
        }
    if (failing == nullptr)
        out.endSplitLine(&results[0].x, series);
    else
        out.endSplitLine(failing->failed == 0 ? nullptr : &results[0].x, failing->failed - 1);
    out.error = failing == nullptr ? nullptr : failing->error;
    out.textEnded = line.textEnds;
}

void LineColumns::reset(int series, std::size_t lines) {
    series_ = series;
    xs_.clear();
    xs_.reserve(lines);
    stride_ = lines;
    if (const std::size_t room = static_cast<std::size_t>(series) * stride_; room > ysRoom_) {
        ys_.reset();
        ys_ = std::make_unique_for_overwrite<double[]>(room);
        ysRoom_ = room;
    }
    lastLineYs_ = series;
    error = nullptr;
    textEnded = false;
}

void LineColumns::grow() {
    const std::size_t stride = std::max<std::size_t>(2 * stride_, 16);
    const std::size_t room = static_cast<std::size_t>(series_) * stride;
    std::unique_ptr<double[]> ys = std::make_unique_for_overwrite<double[]>(room);
    for (int k = 0; k < series_; ++k) {
        const std::span<const double> column = this->ys(k);
        std::copy(column.begin(), column.end(), ys.get() + k * stride);
    }
    ys_ = std::move(ys);
    ysRoom_ = room;
    stride_ = stride;
}

void LineColumns::startJoin(std::span<const LineColumns> pieces) {
    std::size_t lines = 0;
    for (const LineColumns& piece : pieces)
        lines += piece.xs_.size();
    reset(pieces.empty() ? 0 : pieces.front().series_, lines);
    joinedPieces_ = 0;
    for (const LineColumns& piece : pieces) {
        xs_.insert(xs_.end(), piece.xs_.begin(), piece.xs_.end());
        lastLineYs_ = piece.lastLineYs_;
        error = piece.error;
        textEnded = piece.textEnded;
        ++joinedPieces_;
        if (error || textEnded)
            break;
    }
}

void LineColumns::joinYs(std::span<const LineColumns> pieces, int from, int to) {
    std::size_t at = 0;
    for (const LineColumns& piece : pieces.first(joinedPieces_)) {
        // A piece of one line, a long line's, gives one value per series: no copy of spans.
        if (piece.xs_.size() == 1) {
            for (int k = from; k < std::min(to, piece.lastLineYs_); ++k)
                ys_[static_cast<std::size_t>(k) * stride_ + at] =
                    piece.ys_[static_cast<std::size_t>(k) * piece.stride_];
            at += 1;
            continue;
        }
        for (int k = from; k < to; ++k) {
            const std::span<const double> column = piece.ys(k);
            std::copy(column.begin(), column.end(), ys_.get() + k * stride_ + at);
        }
        at += piece.xs_.size();
    }
}

namespace {

[[gnu::always_inline]] inline void takeAllLines(std::string_view piece, int series,
                                                char decimalSeparator, LineColumns& out) {
    // Room for about as many lines as the piece holds if all were as long as its first.
    out.reset(series, piece.size() / (lineEnd(piece, 0) + 2) + 1);
    const char* p = piece.data();
    const char* const end = p + piece.size();
    try {
        while (p != end) {
            // A NUL just after a line end ends the text there, with no line after it.
            if (*p == '\0') {
                out.textEnded = true;
                return;
            }
            p = takeLine(p, end, series, decimalSeparator, out);
            if (p == end)
                return;
            if (*p == '\0') {
                out.textEnded = true;
                return;
            }
            if (*p++ == '\r' && p != end && *p == '\n')
                ++p;
        }
    } catch (...) {
        out.error = std::current_exception();
    }
}

// The same loop where the processor has fused multiply-add, which the values' residuals take:
// one instruction instead of a call into the C library.
[[gnu::target("fma")]] void takeAllLinesFused(std::string_view piece, int series,
                                              char decimalSeparator, LineColumns& out) {
    takeAllLines(piece, series, decimalSeparator, out);
}

}  // namespace

void takeLines(std::string_view piece, int series, char decimalSeparator, LineColumns& out) {
    static const bool fused = __builtin_cpu_supports("fma");
    if (fused)
        takeAllLinesFused(piece, series, decimalSeparator, out);
    else
        takeAllLines(piece, series, decimalSeparator, out);
}

}  // namespace chartfile
