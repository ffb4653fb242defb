#include "savechart.h"

#include "numbertext.h"
#include "tchart.h"
#include "tchartseries.h"
#include "textfile.h"

namespace chartfile {

void saveChart(const TChart& chart, const std::string& fileName, char decimalSeparator) {
    TextLines lines;
    // A chart without series has no points to save: an empty file, not a crash.
    const std::size_t count = chart.SeriesCount() > 0 ? chart.Series(0)->Count() : 0;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = numberToText(chart.Series(0)->XValues()[i], decimalSeparator) + ' ';
        for (int k = 0; k < chart.SeriesCount(); ++k) {
            const TChartValueList& y = chart.Series(k)->YValues();
            // All series are filled alike; one that is shorter has no value to give here.
            if (i < y.Count()) {
                line += numberToText(y[i], decimalSeparator);
                line += ' ';
            }
        }
        lines.push_back(std::move(line));
    }
    writeLines(lines, fileName);
}

}  // namespace chartfile
