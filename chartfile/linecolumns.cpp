#include "linecolumns.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "numbertext.h"

namespace chartfile {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101;

// Bytes of v that are zero have their high bit set; the lowest such bit is exact.
std::uint64_t zeroBytes(std::uint64_t v) {
    return (v - ones) & ~v & (ones << 7);
}

// Takes the value in front of the first space off the rest of a line, the space included. With no
// space left nothing is taken and the value is empty, so a value not followed by a space fails to
// convert, as does one that is missing.
std::string_view takeValue(std::string_view& rest) {
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos)
        return {};
    const std::string_view value = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    return value;
}

double readValue(std::string_view& rest, char decimalSeparator) {
    return toDouble(textToNumber(takeValue(rest), decimalSeparator));
}

void takeLine(std::string_view rest, int series, char decimalSeparator, LineColumns& out) {
    out.xs.push_back(readValue(rest, decimalSeparator));
    for (int k = 0; k < series; ++k) {
        const double y = readValue(rest, decimalSeparator);
        // The shift is added in extended precision and rounded once, to the double stored.
        out.ys[k].push_back(toDouble(static_cast<long double>(y) + k));
    }
}

// Room for about as many lines as the piece holds if all were as long as its first.
void reserveLines(std::size_t lines, LineColumns& out) {
    out.xs.reserve(lines);
    for (std::vector<double>& y : out.ys)
        y.reserve(lines);
}

}  // namespace

std::size_t lineEnd(std::string_view text, std::size_t from) {
    static_assert(std::endian::native == std::endian::little);
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t v;
        std::memcpy(&v, text.data() + i, sizeof v);
        const std::uint64_t found =
            zeroBytes(v) | zeroBytes(v ^ (ones * '\r')) | zeroBytes(v ^ (ones * '\n'));
        if (found != 0)
            return i + std::countr_zero(found) / 8;
    }
    for (; i < text.size(); ++i)
        if (text[i] == '\0' || text[i] == '\r' || text[i] == '\n')
            return i;
    return text.size();
}

std::size_t lineStartFrom(std::string_view text, std::size_t from) {
    if (from > 0 && from <= text.size() && text[from - 1] == '\n')
        return from;
    if (from > 0 && from < text.size() && text[from - 1] == '\r' && text[from] != '\n')
        return from;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return text.size();
}

int seriesCount(std::string_view firstLine) {
    takeValue(firstLine);
    int count = 0;
    for (; firstLine.find(' ') != std::string_view::npos; ++count)
        takeValue(firstLine);
    return count;
}

void takeLines(std::string_view piece, int series, char decimalSeparator, LineColumns& out) {
    out.xs.clear();
    out.ys.resize(static_cast<std::size_t>(series));
    for (std::vector<double>& y : out.ys)
        y.clear();
    out.error = nullptr;
    out.textEnded = false;
    try {
        std::size_t start = 0;
        while (start < piece.size()) {
            const std::size_t end = lineEnd(piece, start);
            if (start == 0)
                reserveLines(piece.size() / (end + 2) + 1, out);
            // A NUL just after a line end ends the text there, with no line after it.
            if (end < piece.size() && piece[end] == '\0' && end == start) {
                out.textEnded = true;
                return;
            }
            takeLine(piece.substr(start, end - start), series, decimalSeparator, out);
            if (end == piece.size())
                return;
            if (piece[end] == '\0') {
                out.textEnded = true;
                return;
            }
            start = end + 1;
            if (piece[end] == '\r' && start < piece.size() && piece[start] == '\n')
                ++start;
        }
    } catch (...) {
        out.error = std::current_exception();
    }
}

}  // namespace chartfile
