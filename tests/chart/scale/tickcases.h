#pragma once

// The recorded answers of the tick searches (tickcases.txt): one line per view, its inputs, then
// what was chosen. tickcases_dump writes the file; tickcases_test reads each view back, chooses
// again and compares the line. Values are written as the shortest text that reads back to the
// same double, so a line compares them exactly.
//
// A line, fields separated by tabs:
//   kind (N number, T time)  zone  min  max  pixels  font  separator
//   step  values (by spaces)  labels (by "|")  factor  offset

#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

#include "chart/scale/tickchoice.h"
#include "chart/scale/timeticks.h"

namespace tickcases {

struct View {
    char kind = 'N';
    std::string zone;  // "-" for number views
    double min = 0, max = 0, pixels = 0;
    int font = 0;
    char separator = '.';
};

// Stand-ins for fonts, each with 8 pixels of space after a label: 0 proportional (a narrow "1",
// narrow signs and separators), 1 seven pixels a byte, 2 a turned label as long as a line is
// high, 3 wide and proportional.
constexpr int kFonts = 4;

inline double charWidth(int font, unsigned char c) {
    const bool narrow = c == '-' || c == '+' || c == '.' || c == ',' || c == ':' || c == ' ';
    switch (font) {
        case 0:
            return c == '1' ? 5 : narrow ? 3 : c >= 0x80 ? 4 : 7;  // "×" is two bytes
        case 3:
            return c == '1' ? 9 : narrow ? 5 : c >= 0x80 ? 6 : c >= 'A' ? 12 : 11;
        default:
            return 7;
    }
}

inline double extentOf(int font, const std::string& text) {
    if (font == 2)
        return 13 + 8;
    double w = 8;
    for (char c : text)
        w += charWidth(font, static_cast<unsigned char>(c));
    return w;
}

inline std::string numberText(double v) {
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

inline double readNumber(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

inline TickChoice choose(const View& v) {
    const TextExtent extent = [font = v.font](const std::string& t) { return extentOf(font, t); };
    return v.kind == 'T' ? chooseTimeTicks(v.min, v.max, v.pixels, extent)
                         : chooseTicks(v.min, v.max, v.pixels, extent, v.separator);
}

inline std::string line(const View& v, const TickChoice& c) {
    std::string out;
    out += v.kind;
    out += '\t' + v.zone + '\t' + numberText(v.min) + '\t' + numberText(v.max) + '\t' +
           numberText(v.pixels) + '\t' + static_cast<char>('0' + v.font) + '\t' + v.separator +
           '\t' + numberText(c.step) + '\t';
    for (std::size_t i = 0; i < c.values.size(); ++i)
        out += (i ? " " : "") + numberText(c.values[i]);
    out += '\t';
    for (std::size_t i = 0; i < c.labels.texts.size(); ++i)
        out += (i ? "|" : "") + c.labels.texts[i];
    out += '\t' + c.labels.factor + '\t' + c.labels.offset;
    return out;
}

// The inputs of a recorded line.
inline View viewOf(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    View v;
    if (fields.size() < 7)
        return v;
    v.kind = fields[0].empty() ? 'N' : fields[0][0];
    v.zone = fields[1];
    v.min = readNumber(fields[2]);
    v.max = readNumber(fields[3]);
    v.pixels = readNumber(fields[4]);
    v.font = fields[5].empty() ? 0 : fields[5][0] - '0';
    v.separator = fields[6].empty() ? '.' : fields[6][0];
    return v;
}

}  // namespace tickcases
