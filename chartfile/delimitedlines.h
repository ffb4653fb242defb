#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/fieldvalue.h"
#include "chartfile/textlayout.h"

// Taking the lines of a delimited text apart into value columns, a piece of the text at a time, so
// that pieces can be taken apart side by side and appended in file order.
namespace chartfile {

// A field that is no number, at its line of the piece (from 0) and its column (from 1).
struct BadField {
    std::size_t line = 0;
    int column = 0;
    std::string text;
    FieldValue::Kind kind = FieldValue::Kind::notNumber;
};

// The values of one piece: X per data line and each Y column beside it, NaN where a value is
// missing. In a one-column file X is the data line's index within the piece. Aligned as the
// pieces side by side in a vector are filled by different threads.
struct alignas(128) DelimitedColumns {
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
    std::size_t lines = 0;      // the piece's lines, skipped ones included
    std::size_t dataLines = 0;  // = xs.size()
    // The first bad field; the columns hold the lines before its line.
    std::optional<BadField> bad;
};

// Takes apart the lines of a piece that starts at a line start, for the layout's fields; a line of
// fewer fields has the rest missing, fields beyond the layout's are left alone.
void takeDelimitedLines(std::string_view piece, const TextLayout& layout, DelimitedColumns& out);

// Just past the first line end at or after `from` (the text's size when there is none).
std::size_t nextLineStart(std::string_view text, std::size_t from, char lineEnd);

// Where pieces of about `pieceBytes` start, each at a line start, and the text's end last.
std::vector<std::size_t> pieceStarts(std::string_view text, std::size_t pieceBytes, char lineEnd);

// The text of a bad field's message, its line counted from 1 in the file:
// Line 5, column 2 of "bad.csv": "five" is not a number.
std::string badFieldMessage(const BadField& bad, std::size_t fileLine, const std::string& name);

}  // namespace chartfile
