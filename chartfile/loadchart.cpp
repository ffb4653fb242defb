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
bool appendInOrder(TChart& chart, std::span<const LineColumns> pieces) {
    for (const LineColumns& piece : pieces) {
        for (int k = 0; k < piece.series(); ++k) {
            const std::span<const double> ys = piece.ys(k);
            chart.Series(k)->AddXYs(piece.xs().first(ys.size()), ys, static_cast<TColor>(255 + k));
        }
        if (piece.error)
            std::rethrow_exception(piece.error);
        if (piece.textEnded)
            return false;
    }
    return true;
}

// Every append has a cost of its own, which many series of few points each would pay for every
// piece: pieces of few lines are joined first.
bool appendWindow(TChart& chart, std::span<const LineColumns> pieces, LineColumns& joined) {
    constexpr std::size_t fewLines = 1024;
    std::size_t lines = 0;
    for (const LineColumns& piece : pieces)
        lines += piece.xs().size();
    if (pieces.size() == 1 || lines / pieces.size() >= fewLines)
        return appendInOrder(chart, pieces);
    joined.join(pieces);
    return appendInOrder(chart, std::span(&joined, 1));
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
    LineColumns joined;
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
        if (!appendWindow(chart, std::span(columns).first(count), joined))
            return;
    }
}

}  // namespace chartfile
