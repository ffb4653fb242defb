#include "loadchart.h"

#include <QString>
#include <cstddef>
#include <string_view>

#include "errors.h"
#include "numbertext.h"
#include "tchart.h"
#include "tchartseries.h"
#include "textfile.h"

namespace chartfile {

namespace {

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

// One series per space after the X value of the first line.
void createSeries(TChart& chart, QObject* owner, std::string_view firstLine) {
    takeValue(firstLine);
    for (int k = 0; firstLine.find(' ') != std::string_view::npos; ++k) {
        takeValue(firstLine);
        auto* series = new TLineSeries(owner);
        series->setParentChart(&chart);
        chart.Series(k)->Clear();
    }
}

void addLine(TChart& chart, std::string_view rest, char decimalSeparator) {
    const double x = readValue(rest, decimalSeparator);
    for (int k = 0; k < chart.SeriesCount(); ++k) {
        const double y = readValue(rest, decimalSeparator);
        // The shift is added in extended precision and rounded once, to the double stored.
        const double shifted = toDouble(static_cast<long double>(y) + k);
        chart.Series(k)->AddXY(x, shifted, QString(), static_cast<TColor>(255 + k));
    }
}

}  // namespace

void loadChart(TChart& chart, QObject* owner, const std::string& fileName, char decimalSeparator) {
    // The old series go before the file is even opened, so a failed load leaves the chart empty.
    while (chart.SeriesCount() > 0)
        delete chart.Series(0);

    const TextLines lines = readLines(fileName);
    if (lines.empty())
        throw EStringListError("List index out of bounds (0)");
    createSeries(chart, owner, lines[0]);

    // The first line holds data too. On an error the points added so far stay.
    for (const std::string& line : lines)
        addLine(chart, line, decimalSeparator);
}

}  // namespace chartfile
