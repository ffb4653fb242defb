#include "chartfile/textlayout.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "chartfile/delimitederrors.h"
#include "chartfile/fieldvalue.h"

namespace chartfile {

namespace {

// Enough lines to see the layout, few enough to look at them quickly.
constexpr std::size_t kSampleBytes = 64 << 10;
constexpr std::size_t kSampleLines = 200;
constexpr std::size_t kTextCheckBytes = 4096;

struct Line {
    std::string_view text;
    std::size_t next = 0;  // where the line after it starts
};

char lineEndOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at != std::string_view::npos && text[at] == '\r' &&
        (at + 1 == text.size() || text[at + 1] != '\n'))
        return '\r';
    return '\n';
}

std::vector<Line> firstLines(std::string_view text, char lineEnd) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size() && start < kSampleBytes && lines.size() < kSampleLines) {
        std::size_t end = text.find(lineEnd, start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (lineEnd == '\n' && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({line, next});
        start = next;
    }
    return lines;
}

int fieldCount(std::string_view line, char delimiter) {
    int count = 0;
    std::string_view field;
    while (takeField(line, delimiter, field))
        ++count;
    return count;
}

// Whether every field of a line is a value: a number, or in the first field a date and time where
// `timeX`. A value too large still counts: it fails with its place later.
bool allValues(std::string_view line, char delimiter, char decimal, bool timeX) {
    std::string_view field;
    for (bool first = true; takeField(line, delimiter, field); first = false) {
        const FieldValue v = first && timeX ? timeFieldValue(quotesDropped(field))
                                            : fieldValue(quotesDropped(field), decimal);
        if (v.kind == FieldValue::Kind::notNumber || v.kind == FieldValue::Kind::notTime)
            return false;
    }
    return true;
}

bool allNumbers(std::string_view line, char delimiter, char decimal) {
    return allValues(line, delimiter, decimal, false);
}

// A line of two fields or more whose first is a date and time and the rest numbers.
bool timeLine(std::string_view line, char delimiter, char decimal) {
    std::string_view rest = line, first;
    return takeField(rest, delimiter, first) && rest.data() != nullptr &&
           timeFieldValue(quotesDropped(first)).kind == FieldValue::Kind::number &&
           allValues(line, delimiter, decimal, true);
}

std::vector<std::string> fieldsOf(std::string_view line, char delimiter) {
    std::vector<std::string> names;
    std::string_view field;
    while (takeField(line, delimiter, field))
        names.push_back(unquoted(field));
    return names;
}

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80         ? 0
                         : (c >> 5) == 6  ? 1
                         : (c >> 4) == 14 ? 2
                         : (c >> 3) == 30 ? 3
                                          : -1;
        if (more < 0 || (more == 1 && c < 0xC2) ||
            (more > 0 && i + static_cast<std::size_t>(more) >= text.size()))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

bool isComment(std::string_view line) {
    return line.starts_with('#') || line.starts_with('%') || line.starts_with("//");
}

// The comment's text after its marker.
std::string_view commentText(std::string_view line) {
    line.remove_prefix(line.starts_with("//") ? 2 : 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

struct Candidate {
    char delimiter, decimal;
};
// Tried in this order; the first of those that read the most lines wins.
constexpr Candidate kCandidates[] = {{'\t', '.'}, {'\t', ','}, {';', '.'}, {';', ','},
                                     {',', '.'},  {' ', '.'},  {' ', ','}};

struct Reading {
    Candidate candidate{};
    bool header = false;
    bool timeX = false;
    int fields = 0;
    std::size_t goodLines = 0;
};

// How well a candidate reads the content lines: the first is a header when it is not all numbers
// nor a date and time followed by numbers; the first data line says whether X is times; the data
// lines count where they have the fields of the first and all are values.
std::optional<Reading> readingBy(Candidate c, const std::vector<std::string_view>& content) {
    Reading r;
    r.candidate = c;
    r.header = !allNumbers(content[0], c.delimiter, c.decimal) &&
               !timeLine(content[0], c.delimiter, c.decimal);
    const std::size_t first = r.header ? 1 : 0;
    const std::string_view data = content[std::min(first, content.size() - 1)];
    r.fields = fieldCount(data, c.delimiter);
    if (r.fields < 2)
        return std::nullopt;
    r.timeX = timeLine(data, c.delimiter, c.decimal);
    for (std::size_t i = first; i < content.size(); ++i)
        r.goodLines += fieldCount(content[i], c.delimiter) == r.fields &&
                       allValues(content[i], c.delimiter, c.decimal, r.timeX);
    const std::size_t dataLines = content.size() - first;
    if (dataLines > 0 && 2 * r.goodLines < dataLines + (dataLines == 1))
        return std::nullopt;
    return r;
}

Reading chosenReading(const std::vector<std::string_view>& content) {
    std::optional<Reading> best;
    for (const Candidate c : kCandidates) {
        const std::optional<Reading> r = readingBy(c, content);
        if (r && (!best || r->goodLines > best->goodLines))
            best = r;
    }
    if (best)
        return *best;
    // One column, or no reading at all: the values then fail with their places.
    Reading one;
    one.candidate = kCandidates[4];
    one.header = !allNumbers(content[0], ',', '.');
    one.fields = 1;
    return one;
}

}  // namespace

bool isSkipped(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return true;
    return isComment(line);
}

bool takeField(std::string_view& rest, char delimiter, std::string_view& field) {
    if (rest.data() == nullptr)
        return false;
    std::size_t from = 0;
    if (delimiter == ' ') {
        from = std::min(rest.find_first_not_of(' '), rest.size());
        if (from == rest.size()) {
            rest = {};
            return false;
        }
    }
    // A quoted field ends at its closing quote, "" being a quote inside it.
    std::size_t scan = from;
    while (scan < rest.size() && rest[scan] == ' ' && delimiter != ' ')
        ++scan;
    if (scan < rest.size() && rest[scan] == '"') {
        for (++scan; scan < rest.size(); ++scan) {
            if (rest[scan] != '"')
                continue;
            if (scan + 1 < rest.size() && rest[scan + 1] == '"') {
                ++scan;
                continue;
            }
            break;
        }
    }
    const std::size_t end = rest.find(delimiter, std::min(scan, rest.size()));
    if (end == std::string_view::npos) {
        field = rest.substr(from);
        rest = {};
    } else {
        field = rest.substr(from, end - from);
        rest = rest.substr(end + 1);
        if (delimiter == ' ' && rest.find_first_not_of(' ') == std::string_view::npos)
            rest = {};
    }
    return true;
}

std::string_view quotesDropped(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    if (first != std::string_view::npos && last > first && field[first] == '"' &&
        field[last] == '"')
        return field.substr(first + 1, last - first - 1);
    return field;
}

std::string unquoted(std::string_view field) {
    const std::string_view inner = quotesDropped(field);
    std::string text;
    if (inner.size() == field.size()) {
        const std::size_t first = field.find_first_not_of(" \t");
        const std::size_t last = field.find_last_not_of(" \t");
        return first == std::string_view::npos ? text
                                               : std::string(field.substr(first, last - first + 1));
    }
    for (std::size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return text;
}

std::string displayName(const std::string& fileName) {
    return std::filesystem::path(fileName).filename().string();
}

TextLayout detectLayout(std::string_view start, const std::string& name) {
    const ENotText notText('"' + displayName(name) + "\" is not a text file.");
    if (std::memchr(start.data(), '\0', std::min(start.size(), kTextCheckBytes)) != nullptr)
        throw notText;
    TextLayout layout;
    layout.lineEnd = lineEndOf(start);
    // A byte-order mark, as spreadsheets put before their UTF-8 exports, is no part of a field.
    const std::size_t mark = start.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<Line> lines = firstLines(start.substr(mark), layout.lineEnd);
    for (Line& line : lines)
        line.next += mark;
    layout.dataStart = mark;
    std::vector<std::string_view> content;
    std::size_t firstContent = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isSkipped(lines[i].text))
            continue;
        if (content.empty())
            firstContent = i;
        content.push_back(lines[i].text);
    }
    if (content.empty())
        return layout;

    const Reading r = chosenReading(content);
    layout.delimiter = r.candidate.delimiter;
    layout.decimal = r.candidate.decimal;
    layout.fields = r.fields;
    layout.timeX = r.timeX;
    layout.dataLinesSeen = content.size() - r.header;
    std::string_view header;
    if (r.header) {
        header = content[0];
        layout.dataStart = lines[firstContent].next;
        layout.linesBefore = firstContent + 1;
    } else if (firstContent > 0 && isComment(lines[firstContent - 1].text)) {
        // A comment line just before the data with a data line's fields names them.
        const std::string_view comment = commentText(lines[firstContent - 1].text);
        if (fieldCount(comment, layout.delimiter) == layout.fields &&
            !allValues(comment, layout.delimiter, layout.decimal, layout.timeX))
            header = comment;
    }
    if (!header.empty() && !validUtf8(header))
        throw notText;
    std::vector<std::string> names = fieldsOf(header, layout.delimiter);
    if (layout.fields > 1)
        names.erase(names.begin(), names.begin() + std::min<std::size_t>(1, names.size()));
    names.resize(static_cast<std::size_t>(std::max(1, layout.fields - 1)));
    layout.names = std::move(names);
    return layout;
}

}  // namespace chartfile
