#include "chartfile/delimitedlines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "chartfile/numbertext/plainnumber.h"
#include "chartfile/timetext/localclock.h"

namespace chartfile {

namespace {

// A plain number in front of the delimiter or the line's end, which is what most fields hold:
// taken off `rest` with its delimiter, as takeField and fieldValue would take and read it. False,
// `rest` untouched, for anything else (blanks, quotes, signs but "-", a decimal comma, missing
// values, numbers beyond the range), which they then take the whole way. Up to `readable`, the
// end of the piece, bytes past `rest` may be looked at, never taken.
bool takePlainNumber(std::string_view& rest, char delimiter, const char* readable, double& value) {
    if (rest.empty() || delimiter == ' ')
        return false;
    const char first = rest[0] == '-' && rest.size() > 1 ? rest[1] : rest[0];
    if (first < '0' || first > '9')
        return false;
    const char* const end = rest.data() + rest.size();
    // Digits with a point and no more than 19 of them, as from_chars would read them: the one
    // correctly rounded division of two exact doubles.
    plainnumber::Plain plain;
    const char* const plainEnd = plainnumber::scan(rest.data(), readable, '.', plain);
    if (plainEnd != nullptr && plainEnd <= end && (plainEnd == end || *plainEnd == delimiter) &&
        plainnumber::nearest(plain, value)) {
        rest.remove_prefix(std::min(rest.size(), std::size_t(plainEnd - rest.data()) + 1));
        return true;
    }
    const auto [stop, error] = std::from_chars(rest.data(), end, value);
    if (error != std::errc())
        return false;
    if (stop == end)
        rest = {};
    else if (*stop == delimiter)
        rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()) + 1);
    else
        return false;
    return true;
}

// Takes one data line; false with `bad` set where a field is no number.
bool takeLine(std::string_view line, const char* readable, const TextLayout& layout,
              DelimitedColumns& out, std::size_t lineInPiece, LocalClock& clock) {
    const int fields = std::max(layout.fields, 1);
    const bool indexed = fields == 1;
    double values[2];
    const std::size_t at = out.xs.size();
    std::string_view rest = line, field;
    for (int k = 0; k < fields; ++k) {
        FieldValue v;
        if (layout.decimal == '.' && !(k == 0 && layout.timeX) &&
            takePlainNumber(rest, layout.delimiter, readable, v.value)) {
            v.kind = FieldValue::Kind::number;
        } else if (takeField(rest, layout.delimiter, field)) {
            v = k == 0 && layout.timeX ? timeFieldValue(quotesDropped(field), clock)
                                       : fieldValue(quotesDropped(field), layout.decimal);
            if (v.kind == FieldValue::Kind::notNumber || v.kind == FieldValue::Kind::tooLarge ||
                v.kind == FieldValue::Kind::notTime) {
                // The line goes as a whole: what came before it stays.
                for (std::vector<double>& column : out.ys)
                    column.resize(at);
                out.xs.resize(at);
                out.bad = BadField{
                    .line = lineInPiece, .column = k + 1, .text = unquoted(field), .kind = v.kind};
                return false;
            }
        }
        const double value =
            v.kind == FieldValue::Kind::number ? v.value : std::numeric_limits<double>::quiet_NaN();
        if (indexed) {
            values[0] = static_cast<double>(out.dataLines);
            values[1] = value;
        } else if (k == 0) {
            out.xs.push_back(value);
        } else {
            out.ys[static_cast<std::size_t>(k - 1)].push_back(value);
        }
    }
    if (indexed) {
        out.xs.push_back(values[0]);
        out.ys[0].push_back(values[1]);
    }
    ++out.dataLines;
    return true;
}

// A line of plain numbers in every field, at `p` (a line start): its values into `values`, its
// delimiters and its line end found as they are read, with no search for the line end ahead of
// it. Returns just past the line end; null, nothing taken, for any other line (one of other
// fields, fewer or more of them, or too near `end`), which then goes the general way.
const char* takePlainLine(const char* p, const char* end, const TextLayout& layout,
                          std::span<double> values) {
    const std::size_t fields = values.size();
    for (std::size_t k = 0; k < fields; ++k) {
        plainnumber::Plain plain;
        const char* const stop = plainnumber::scan(p, end, '.', plain);
        if (stop == nullptr || !plainnumber::nearest(plain, values[k]))
            return nullptr;
        if (k + 1 < fields) {
            if (*stop != layout.delimiter)
                return nullptr;
            p = stop + 1;
        } else if (*stop == layout.lineEnd) {
            return stop + 1;
        } else if (layout.lineEnd == '\n' && *stop == '\r' && stop + 1 != end && stop[1] == '\n') {
            return stop + 2;
        }
    }
    return nullptr;
}

}  // namespace

std::size_t nextLineStart(std::string_view text, std::size_t from, char lineEnd) {
    if (from >= text.size())
        return text.size();
    const void* end = std::memchr(text.data() + from, lineEnd, text.size() - from);
    return end == nullptr
               ? text.size()
               : static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1;
}

std::vector<std::size_t> pieceStarts(std::string_view text, std::size_t pieceBytes, char lineEnd) {
    std::vector<std::size_t> starts{0};
    while (starts.back() < text.size()) {
        const std::size_t from = starts.back() + std::max<std::size_t>(pieceBytes, 1) - 1;
        starts.push_back(nextLineStart(text, std::min(from, text.size()), lineEnd));
    }
    if (starts.size() == 1)
        starts.push_back(text.size());
    return starts;
}

void takeDelimitedLines(std::string_view piece, const TextLayout& layout, DelimitedColumns& out) {
    const std::size_t columns = static_cast<std::size_t>(std::max(layout.fields - 1, 1));
    // Room for about as many lines as the piece holds if all were as long as its first.
    const std::size_t estimate = piece.size() / (nextLineStart(piece, 0, layout.lineEnd) + 1) + 1;
    out.xs.clear();
    out.xs.reserve(estimate);
    out.ys.resize(columns);
    for (std::vector<double>& column : out.ys) {
        column.clear();
        column.reserve(estimate);
    }
    out.lines = out.dataLines = 0;
    out.bad.reset();
    LocalClock clock;  // one per piece: pieces are taken apart side by side
    // Where takeLine would read every field as takePlainNumber does, most lines are taken in one
    // pass; a line of numbers only is never blank or a comment.
    const bool plainLines =
        layout.decimal == '.' && layout.delimiter != ' ' && !layout.timeX && layout.fields >= 2;
    std::vector<double> values(plainLines ? static_cast<std::size_t>(layout.fields) : 0);
    const char* const pieceEnd = piece.data() + piece.size();
    for (std::size_t start = 0; start < piece.size();) {
        if (plainLines) {
            if (const char* next = takePlainLine(piece.data() + start, pieceEnd, layout, values)) {
                out.xs.push_back(values[0]);
                for (std::size_t k = 1; k < values.size(); ++k)
                    out.ys[k - 1].push_back(values[k]);
                ++out.dataLines;
                ++out.lines;
                start = static_cast<std::size_t>(next - piece.data());
                continue;
            }
        }
        const std::size_t next = nextLineStart(piece, start, layout.lineEnd);
        std::string_view line = piece.substr(start, next - start);
        if (!line.empty() && line.back() == layout.lineEnd)
            line.remove_suffix(1);
        if (layout.lineEnd == '\n' && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!isSkipped(line) &&
            !takeLine(line, piece.data() + piece.size(), layout, out, out.lines, clock))
            return;
        ++out.lines;
        start = next;
    }
}

std::string badFieldMessage(const BadField& bad, std::size_t fileLine, const std::string& name) {
    // A control character (a NUL, say) would cut or garble the one line of the message.
    std::string text = bad.text;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c >= 0 && c < 0x20; }, '?');
    char digits[2][24];
    const auto line = std::to_chars(digits[0], digits[0] + sizeof digits[0], fileLine);
    const auto column = std::to_chars(digits[1], digits[1] + sizeof digits[1], bad.column);
    return "Line " + std::string(digits[0], line.ptr) + ", column " +
           std::string(digits[1], column.ptr) + " of \"" + name + "\": \"" + text + "\"" +
           (bad.kind == FieldValue::Kind::tooLarge  ? " is beyond the range of a double."
            : bad.kind == FieldValue::Kind::notTime ? " is not a date and time."
                                                    : " is not a number.");
}

}  // namespace chartfile
