#include "chartfile/savechart.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "chartfile/numbertext/numbertext.h"
#include "chartfile/parallelfor.h"
#include "chartfile/textfile/textfile.h"

namespace chartfile {

namespace {

// Lines per block of text formatted on one thread.
constexpr std::size_t blockLines = 16384;

// Lines [from, to): the X, then the Y of every column, each value followed by one space, each
// line by CR LF.
std::string formatLines(const ChartColumns& columns, std::size_t from, std::size_t to,
                        char decimalSeparator) {
    std::string text;
    const std::size_t lineBound = (columns.ys.size() + 1) * (maxNumberTextSize + 1) + 2;
    text.resize((to - from) * lineBound);
    char* out = text.data();
    for (std::size_t i = from; i < to; ++i) {
        out = writeNumber(columns.xs[i], decimalSeparator, out);
        *out++ = ' ';
        for (const std::span<const double> y : columns.ys) {
            // All columns are filled alike; one that is shorter has no value to give here.
            if (i < y.size()) {
                out = writeNumber(y[i], decimalSeparator, out);
                *out++ = ' ';
            }
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

}  // namespace

void saveChart(const ChartColumns& columns, const std::string& fileName, char decimalSeparator) {
    const std::size_t count = columns.xs.size();
    std::vector<std::string> blocks((count + blockLines - 1) / blockLines);
    parallelFor(blocks.size(), 0, [&](std::size_t b) {
        blocks[b] = formatLines(columns, b * blockLines, std::min(count, (b + 1) * blockLines),
                                decimalSeparator);
    });
    std::size_t size = 0;
    for (const std::string& block : blocks)
        size += block.size();
    std::string text;
    text.reserve(size);
    for (std::string& block : blocks) {
        text += block;
        std::string().swap(block);
    }
    writeText(text, fileName);
}

}  // namespace chartfile
