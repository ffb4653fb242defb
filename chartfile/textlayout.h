#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a delimited text file lays out its values, as read from its start.
namespace chartfile {

struct TextLayout {
    // ',', ';', '\t', or ' ' for runs of spaces (blanks at a line's ends then separate nothing).
    char delimiter = ',';
    // '.', or ',' where the delimiter is not a comma.
    char decimal = '.';
    // '\n' for LF and CR LF line ends, '\r' for CR alone.
    char lineEnd = '\n';
    // Fields in a data line; 0 while no data line is known. With one, X is the line's index.
    int fields = 0;
    // X, the first of two fields or more, is a column of ISO 8601 dates and times, read as
    // seconds since the epoch (local time where a value names no zone).
    bool timeX = false;
    // One per Y column (fields - 1 of them, one for a one-column file); empty where unnamed.
    std::vector<std::string> names;
    // Where the lines after the header line start, and how many lines lie before there.
    std::size_t dataStart = 0;
    std::size_t linesBefore = 0;
    // The data lines the layout was read from: with none, a later look may read it otherwise.
    std::size_t dataLinesSeen = 0;
};

// The layout, from the file's first lines (at least the first window of a read); `name` is the
// file's name for the messages. A NUL in the first 4 KiB, or a header line that is not valid
// UTF-8, throws ENotText.
TextLayout detectLayout(std::string_view start, const std::string& name);

// Whether a line is skipped: empty or blank, or a comment starting with "#", "%" or "//".
bool isSkipped(std::string_view line);

// Takes the next field off `rest` (false when none is left): up to the delimiter, or for ' ' up to
// the next run of spaces; a field in double quotes may hold the delimiter. The field keeps its
// quotes (see unquoted). After a trailing ',', ';' or tab an empty field follows.
bool takeField(std::string_view& rest, char delimiter, std::string_view& field);

// The field without its enclosing quotes; "" inside becomes " (RFC 4180).
std::string unquoted(std::string_view field);

// The field's text between its quotes, "" left doubled: enough for numbers, with no copy.
std::string_view quotesDropped(std::string_view field);

// The name for messages: the file name without its folder.
std::string displayName(const std::string& fileName);

}  // namespace chartfile
