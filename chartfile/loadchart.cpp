#include "loadchart.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "errors.h"
#include "linecolumns.h"
#include "parallelfor.h"
#include "tchart.h"
#include "tchartseries.h"
#include "textwindows.h"

namespace chartfile {

namespace {

void createSeries(TChart& chart, QObject* owner, int count) {
    for (int k = 0; k < count; ++k) {
        auto* series = new TLineSeries(owner);
        series->setParentChart(&chart);
        chart.Series(k)->Clear();
    }
}

// Four pieces per thread evens out their differences; too small a piece costs more to append
// than it saves.
std::size_t pieceSize(std::size_t windowBytes, unsigned threads) {
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(windowBytes / (4 * threads), 64 << 10, 1 << 20);
}

// Where the window's pieces start, each at a line start about pieceBytes after the one before.
std::vector<std::size_t> pieceStarts(std::string_view window, std::size_t pieceBytes) {
    std::vector<std::size_t> starts{0};
    for (;;) {
        const std::size_t next =
            lineStartFrom(window, starts.back() + std::max<std::size_t>(pieceBytes, 1));
        if (next >= window.size())
            break;
        starts.push_back(next);
    }
    starts.push_back(window.size());
    return starts;
}

// Appends the pieces' points in file order, stopping where the sequential reading would have.
// Returns false once the text has ended.
bool appendInOrder(TChart& chart, const std::vector<LineColumns>& pieces, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const LineColumns& piece = pieces[i];
        for (std::size_t k = 0; k < piece.ys.size(); ++k) {
            const std::vector<double>& ys = piece.ys[k];
            chart.Series(static_cast<int>(k))
                ->AddXYs(std::span(piece.xs).first(ys.size()), ys, static_cast<TColor>(255 + k));
        }
        if (piece.error)
            std::rethrow_exception(piece.error);
        if (piece.textEnded)
            return false;
    }
    return true;
}

}  // namespace

void loadChart(TChart& chart, QObject* owner, const std::string& fileName, char decimalSeparator,
               const LoadPieces& pieces) {
    // The old series go before the file is even opened, so a failed load leaves the chart empty.
    while (chart.SeriesCount() > 0)
        delete chart.Series(0);

    TextWindows file(fileName, pieces.windowBytes);
    std::string_view window = file.next();
    // The first window holds the first line whole. A NUL first ends the text before any line.
    if (window.empty() || window[0] == '\0')
        throw EStringListError("List index out of bounds (0)");
    const int series = seriesCount(window.substr(0, lineEnd(window, 0)));
    createSeries(chart, owner, series);

    // The first line holds data too. On an error the points added so far stay.
    std::vector<LineColumns> columns;
    for (; !window.empty(); window = file.next()) {
        const std::vector<std::size_t> starts =
            pieceStarts(window, pieces.pieceBytes ? pieces.pieceBytes
                                                  : pieceSize(window.size(), pieces.threads));
        const std::size_t count = starts.size() - 1;
        if (columns.size() < count)
            columns.resize(count);
        parallelFor(count, pieces.threads, [&](std::size_t i) {
            takeLines(window.substr(starts[i], starts[i + 1] - starts[i]), series, decimalSeparator,
                      columns[i]);
        });
        if (!appendInOrder(chart, columns, count))
            return;
    }
}

}  // namespace chartfile
