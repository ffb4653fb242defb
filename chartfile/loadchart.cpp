#include "chartfile/loadchart.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "chartfile/columnsink.h"
#include "chartfile/errors.h"
#include "chartfile/linecolumns.h"
#include "chartfile/loadprogress.h"
#include "chartfile/numbertext/numbertext.h"
#include "chartfile/parallelfor.h"
#include "chartfile/textfile/textwindows.h"

namespace chartfile {

namespace {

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

// The columns of one window's pieces; the window's text itself is no longer needed.
struct Window {
    std::vector<LineColumns> columns;
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::span<const LineColumns> pieces() const { return std::span(columns).first(count); }
};

// What the threads reading and taking windows apart share with the loop that appends them: the
// bytes taken apart so far, and whether the load has been stopped, after which nothing more is
// read or taken apart.
struct TakingApart {
    std::atomic<std::size_t> bytes{0};
    std::stop_source stop;
};

// Cuts the window into pieces and takes them apart side by side.
void takeWindow(std::string_view window, int series, char decimalSeparator,
                const LoadPieces& pieces, WorkerPool& pool, TakingApart& shared, Window& out) {
    out.bytes = window.size();
    out.count = 0;
    if (window.empty())
        return;
    const std::vector<std::size_t> starts = pieceStarts(
        window, pieces.pieceBytes ? pieces.pieceBytes : pieceSize(window.size(), pieces.threads));
    out.count = starts.size() - 1;
    if (out.columns.size() < out.count)
        out.columns.resize(out.count);
    parallelFor(out.count, pool, [&](std::size_t i) {
        if (shared.stop.stop_requested())
            return;
        takeLines(window.substr(starts[i], starts[i + 1] - starts[i]), series, decimalSeparator,
                  out.columns[i]);
        shared.bytes.fetch_add(starts[i + 1] - starts[i], std::memory_order_relaxed);
    });
}

// Hands the pieces' values to the sink in file order, stopping where the sequential reading would
// have. A NUL needs no stop here: the text windows end at it, so the piece it ends is the file's
// last.
void appendInOrder(ColumnSink& sink, std::span<const LineColumns> pieces,
                   std::vector<std::span<const double>>& ys) {
    for (const LineColumns& piece : pieces) {
        ys.resize(static_cast<std::size_t>(piece.series()));
        for (int k = 0; k < piece.series(); ++k)
            ys[static_cast<std::size_t>(k)] = piece.ys(k);
        sink.append(piece.xs(), ys);
        if (piece.error)
            std::rethrow_exception(piece.error);
    }
}

// Room in every column for the lines of the whole file, estimated from the first window, so that
// the columns need not grow by copies. The room reserved but not filled takes no memory pages.
void reserveColumns(ColumnSink& sink, const Window& first, std::size_t fileSize) {
    std::size_t lines = 0;
    for (const LineColumns& piece : first.pieces())
        lines += piece.xs().size();
    if (lines == 0 || fileSize <= first.bytes)
        return;
    const double estimate = static_cast<double>(lines) * 1.02 * static_cast<double>(fileSize) /
                            static_cast<double>(first.bytes);
    sink.reserve(static_cast<std::size_t>(estimate));
}

// Every append has a cost of its own, which many columns of few lines each would pay for every
// piece: pieces of few lines are joined first.
void appendWindow(ColumnSink& sink, const Window& window, LineColumns& joined,
                  std::vector<std::span<const double>>& ys) {
    const std::span<const LineColumns> pieces = window.pieces();
    constexpr std::size_t fewLines = 1024;
    std::size_t lines = 0;
    for (const LineColumns& piece : pieces)
        lines += piece.xs().size();
    if (pieces.size() == 1 || lines / pieces.size() >= fewLines) {
        appendInOrder(sink, pieces, ys);
    } else {
        joined.join(pieces);
        appendInOrder(sink, std::span(&joined, 1), ys);
    }
}

// Waits for the work ahead (opening the file, or a window being read and taken apart), telling
// the progress of it every few hundredths of a second. False once the progress asks to stop; the
// work is waited for all the same, as it reads the file, but it soon ends, and whatever it ran
// into counts no more.
bool waitAhead(std::future<void>& ahead, LoadProgress* progress, TakingApart& shared,
               std::size_t total) {
    bool going = progress == nullptr || progress->keepGoing(shared.bytes, total);
    while (going && progress != nullptr &&
           ahead.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout)
        going = progress->keepGoing(shared.bytes, total);
    if (going) {
        ahead.get();
        return true;
    }
    shared.stop.request_stop();
    try {
        ahead.get();
    } catch (...) {
    }
    return false;
}

// A first line cut at the bound: the value that reaches past it, as far as it was read.
[[noreturn]] void firstLineTooLong(std::string_view line, std::size_t bound) {
    line = line.substr(0, bound);
    const std::size_t space = line.rfind(' ');
    notANumber(space == std::string_view::npos ? line : line.substr(space + 1));
}

// Fills the sink from the file; false when the progress stopped it.
bool loadColumns(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
                 const LoadPieces& pieces, LoadProgress* progress) {
    TakingApart shared;
    // Waiting for another program's lock and reading a long first line take their time too: they
    // run beside the progress, so that the window is drawn and the load can be stopped meanwhile.
    std::optional<TextWindows> file;
    std::string_view text;
    std::future<void> opening = std::async(std::launch::async, [&] {
        file.emplace(fileName, pieces.windowBytes, shared.stop.get_token());
        text = file->next(pieces.longestFirstLine);
    });
    // Nothing is in the sink yet, of the size the file's name has now.
    std::error_code noSize;
    const std::uintmax_t named = std::filesystem::file_size(fileName, noSize);
    if (!waitAhead(opening, progress, shared, noSize ? 0 : static_cast<std::size_t>(named)))
        return false;
    if (file->lineTooLong())
        firstLineTooLong(text, pieces.longestFirstLine);
    // The first window holds the first line whole. A NUL first ends the text before any line.
    if (text.empty() || text[0] == '\0')
        throw EStringListError("List index out of bounds (0)");
    const int series = seriesCount(text.substr(0, lineEnd(text, 0)));
    sink.begin(std::vector<std::string>(static_cast<std::size_t>(series)));

    // The first line holds data too. On an error the points added so far stay.
    Window windows[2];
    WorkerPool pool(pieces.threads);
    const auto takeApart = [&](std::string_view window, Window& out) {
        takeWindow(window, series, decimalSeparator, pieces, pool, shared, out);
    };
    takeApart(text, windows[0]);
    reserveColumns(sink, windows[0], file->fileSize());
    LineColumns joined;
    std::vector<std::span<const double>> ys;
    for (int now = 0;; now ^= 1) {
        Window& next = windows[now ^ 1];
        // The next window is read and taken apart while this one's values are appended. Leaving
        // early waits for it.
        std::future<void> ahead = std::async([&] { takeApart(file->next(), next); });
        appendWindow(sink, windows[now], joined, ys);
        if (!waitAhead(ahead, progress, shared, file->fileSize()))
            return false;
        if (next.pieces().empty())
            return true;
    }
}

}  // namespace

void loadChart(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
               const LoadPieces& pieces, LoadProgress* progress) {
    // What the sink held goes before the file is even opened, so a failed load leaves it empty.
    sink.clear();
    bool finished = false;
    try {
        finished = loadColumns(sink, fileName, decimalSeparator, pieces, progress);
    } catch (const std::bad_alloc&) {
        // What was loaded could not be shown either: its memory goes back and the sink is empty.
        sink.clear();
        throw EOutOfMemory("Out of memory while loading \"" + fileName + "\".");
    }
    // A stopped load leaves nothing half done.
    if (!finished)
        sink.clear();
}

}  // namespace chartfile
