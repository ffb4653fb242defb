#include "chartfile/loadchart.h"

#include <algorithm>
#include <exception>
#include <future>
#include <new>
#include <optional>
#include <span>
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
#include "chartfile/windowpipeline.h"

namespace chartfile {

namespace {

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

// The columns of one window's pieces; the window's text itself is no longer needed. Every append
// has a cost of its own, which many columns of few lines each would pay for every piece: pieces of
// few lines are joined into one.
struct Window {
    std::vector<LineColumns> columns;
    // The pieces that are one long line, taken apart in parts: per piece whether it is one, its
    // cuts, and where its parts' results start.
    std::vector<char> isSplit;
    std::vector<SplitLine> lines;
    std::vector<std::size_t> firstResult;
    std::vector<PartResult> results;
    std::size_t count = 0;
    std::size_t bytes = 0;
    LineColumns joined;
    bool isJoined = false;
    std::span<const LineColumns> pieces() const { return std::span(columns).first(count); }
    std::span<const LineColumns> runs() const {
        return isJoined ? std::span(&joined, 1) : pieces();
    }
};

// Joins the window's pieces where they hold few lines each, side by side by series.
void joinFewLines(Window& window, WorkerPool& pool) {
    const std::span<const LineColumns> pieces = window.pieces();
    constexpr std::size_t fewLines = 1024;
    std::size_t lines = 0;
    for (const LineColumns& piece : pieces)
        lines += piece.xs().size();
    window.isJoined = pieces.size() > 1 && lines / pieces.size() < fewLines;
    if (!window.isJoined)
        return;
    window.joined.startJoin(pieces);
    // Parts of some eight thousand values each: fewer leave threads idle, smaller ones would cost
    // more to wake than they save.
    const int series = window.joined.series();
    const std::size_t perPart = std::max<std::size_t>(1, (std::size_t(1) << 13) / (lines + 1));
    const std::size_t parts = (static_cast<std::size_t>(series) + perPart - 1) / perPart;
    parallelFor(parts, pool, [&](std::size_t part) {
        const std::size_t from = part * perPart;
        window.joined.joinYs(pieces, static_cast<int>(from),
                             static_cast<int>(std::min(from + perPart, std::size_t(series))));
    });
}

// What the pool does for a window: a piece, or a part of a long line that is a piece of its own.
struct Task {
    std::size_t piece;
    std::size_t part;
};

// Finds the window's pieces that are one line longer than pieces.splitBytes and cuts them into
// parts side by side; the tasks, and where they start in the window, then its end. A piece whose
// first bytes hold a line end is no such line, which keeps the search off windows of short lines.
void splitLongLines(std::string_view window, const std::vector<std::size_t>& starts, int series,
                    const LoadPieces& pieces, WorkerPool& pool, Window& out,
                    std::vector<Task>& tasks, std::vector<std::size_t>& taskStarts) {
    const std::size_t count = starts.size() - 1;
    out.isSplit.assign(count, 0);
    if (out.lines.size() < count)
        out.lines.resize(count);
    out.firstResult.assign(count, 0);
    std::vector<std::size_t> candidates;
    const std::size_t lookAt = std::min<std::size_t>(pieces.splitBytes + 1, 4096);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view piece = window.substr(starts[i], starts[i + 1] - starts[i]);
        if (piece.size() > pieces.splitBytes &&
            lineEnd(piece.substr(0, lookAt), 0) == std::min(lookAt, piece.size()))
            candidates.push_back(i);
    }
    // Parts of about four per thread of the window, but no smaller than a few pages and no larger
    // than the lines that are split.
    const unsigned threads =
        pieces.threads != 0 ? pieces.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t partBytes = std::max<std::size_t>(
        1, std::min(pieces.splitBytes, std::max<std::size_t>(window.size() / (4 * threads), 4096)));
    // A split line's columns are made here, on the pool's threads, as takeLines makes a piece's:
    // their memory then comes and goes as it does for other pieces, not all from one thread's.
    parallelFor(candidates.size(), pool, [&](std::size_t c) {
        const std::size_t i = candidates[c];
        out.isSplit[i] = splitLine(window.substr(starts[i], starts[i + 1] - starts[i]), series,
                                   pieces.splitBytes, partBytes, out.lines[i]);
        if (out.isSplit[i])
            out.columns[i].beginSplitLine(series);
    });
    tasks.clear();
    taskStarts.clear();
    std::size_t results = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!out.isSplit[i]) {
            tasks.push_back({i, 0});
            taskStarts.push_back(starts[i]);
            continue;
        }
        out.firstResult[i] = results;
        const std::vector<SplitLine::Part>& parts = out.lines[i].parts;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            tasks.push_back({i, j});
            taskStarts.push_back(starts[i] + parts[j].at);
        }
        results += parts.size();
    }
    taskStarts.push_back(window.size());
    out.results.assign(results, {});
}

// Cuts the window into pieces and takes them apart side by side, reading the next meanwhile.
void takeWindow(std::string_view window, int series, char decimalSeparator,
                const LoadPieces& pieces, WorkerPool& pool, TakingApart& shared, ReadAhead& ahead,
                Window& out) {
    out.bytes = window.size();
    out.count = 0;
    out.isJoined = false;
    if (window.empty()) {
        ahead.runReading(0, pool, {});
        return;
    }
    const std::vector<std::size_t> starts =
        pieceStarts(window, pieceSize(pieces.pieceBytes, window.size(), pieces.threads));
    out.count = starts.size() - 1;
    if (out.columns.size() < out.count)
        out.columns.resize(out.count);
    std::vector<Task> tasks;
    std::vector<std::size_t> taskStarts;
    if (linesSplit(decimalSeparator)) {
        splitLongLines(window, starts, series, pieces, pool, out, tasks, taskStarts);
    } else {
        out.isSplit.assign(out.count, 0);
        for (std::size_t i = 0; i < out.count; ++i)
            tasks.push_back({i, 0});
        taskStarts = starts;
    }
    const auto pieceOf = [&](std::size_t i) {
        return window.substr(starts[i], starts[i + 1] - starts[i]);
    };
    takePieces(
        window, taskStarts, pool, shared,
        [&](std::size_t t, std::string_view) {
            const Task task = tasks[t];
            if (out.isSplit[task.piece])
                takeLinePart(pieceOf(task.piece), out.lines[task.piece], task.part, series,
                             decimalSeparator, out.columns[task.piece],
                             out.results[out.firstResult[task.piece] + task.part]);
            else
                takeLines(pieceOf(task.piece), series, decimalSeparator, out.columns[task.piece]);
        },
        &ahead);
    // The window may be gone by now: the split lines end from their parts alone.
    for (std::size_t i = 0; i < out.count; ++i)
        if (out.isSplit[i])
            endSplitLine(
                out.lines[i],
                std::span(out.results).subspan(out.firstResult[i], out.lines[i].parts.size()),
                series, out.columns[i]);
    joinFewLines(out, pool);
}

// Hands the pieces' values to the sink in file order, stopping where the sequential reading would
// have. A NUL needs no stop here: the text windows end at it, so the piece it ends is the file's
// last.
void appendInOrder(ColumnSink& sink, std::span<const LineColumns> pieces) {
    std::vector<ColumnSink::Run> runs;
    runs.reserve(pieces.size());
    for (const LineColumns& piece : pieces) {
        runs.push_back({piece.xs(), piece.values()});
        if (piece.error)
            break;
    }
    sink.appendRuns(runs);
    if (runs.size() > 0 && pieces[runs.size() - 1].error)
        std::rethrow_exception(pieces[runs.size() - 1].error);
}

// Room in every column for the lines of the whole file, estimated from the first window.
void reserveColumns(ColumnSink& sink, const Window& first, std::size_t fileSize) {
    std::size_t lines = 0;
    for (const LineColumns& piece : first.pieces())
        lines += piece.xs().size();
    reserveLines(sink, lines, first.bytes, fileSize);
}

// A first line cut at the bound: the value that reaches past it, as far as it was read.
[[noreturn]] void firstLineTooLong(std::string_view line, std::size_t bound) {
    line = line.substr(0, bound);
    const std::size_t space = line.rfind(' ');
    notANumber(space == std::string_view::npos ? line : line.substr(space + 1));
}

// What the first line of the first window says, as the opening thread found it.
struct FirstLine {
    bool tooLong = false;
    bool none = false;  // no line at all
    int series = 0;
    std::exception_ptr failed;  // of the series count

    bool good() const { return !tooLong && !none && !failed; }
};

// Empties the sink and fills it from the file; false when the progress stopped it.
bool loadColumns(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
                 const LoadPieces& pieces, LoadProgress* progress) {
    TakingApart shared;
    std::optional<TextWindows> file;
    std::string_view text;
    // The first line holds data too. On an error the points added so far stay.
    Window windows[2];
    std::optional<WorkerPool> pool;
    std::optional<ReadAhead> ahead;
    int series = 0;
    const auto takeApart = [&](Window& out) {
        takeWindow(ahead->window(), series, decimalSeparator, pieces, *pool, shared, *ahead, out);
    };
    std::promise<FirstLine> firstLineFound;
    std::future<FirstLine> firstLine = firstLineFound.get_future();
    // On the opening thread once the first window is read: the threads start and take it apart
    // while this thread tells the progress (whose first report may make and draw a dialog) and
    // the sink makes its columns, which a file of many columns takes long for. A small file needs
    // no more threads than its pieces.
    const auto takeFirst = [&] {
        FirstLine line;
        try {
            line.tooLong = file->lineTooLong();
            // The first window holds the first line whole. A NUL first ends the text before any
            // line.
            line.none = text.empty() || text[0] == '\0';
            if (!line.tooLong && !line.none)
                line.series = series = seriesCount(text.substr(0, lineEnd(text, 0)));
        } catch (...) {
            line.failed = std::current_exception();
        }
        firstLineFound.set_value(line);
        // Stopped while this thread opened the file: no threads for nothing.
        if (!line.good() || shared.stop.stop_requested())
            return;
        const std::size_t firstPieces =
            pieceStarts(text, pieceSize(pieces.pieceBytes, text.size(), pieces.threads)).size() - 1;
        pool.emplace(poolThreads(pieces.threads, firstPieces, file->atEnd()));
        ahead.emplace(*file, text);
        takeApart(windows[0]);
    };
    // Last, so that however this leaves, the opening thread has ended before anything it uses
    // goes.
    std::future<void> takingFirst;
    // The opening thread reads the first window alone: a short one, which the series count and
    // the room to reserve need no more of, leaves the rest to the threads. What the sink held
    // goes meanwhile, before anything is read from the file, so that a failed load leaves it
    // empty.
    constexpr std::size_t firstWindowBytes = std::size_t(256) << 10;
    if (!openAhead(
            fileName, pieces.windowBytes, file, text, progress, shared, pieces.longestFirstLine,
            firstWindowBytes, [&] { sink.clear(); }, takeFirst, takingFirst))
        return false;
    // Until the first window is taken apart, `file` is the opening thread's.
    const FirstLine line = firstLine.get();
    if (line.tooLong)
        firstLineTooLong(text, pieces.longestFirstLine);
    if (line.none)
        throw EStringListError("List index out of bounds (0)");
    if (line.failed)
        std::rethrow_exception(line.failed);
    sink.begin(static_cast<std::size_t>(line.series));
    takingFirst.get();
    reserveColumns(sink, windows[0], file->fileSize());
    return appendAhead(
        [&](int slot) {
            takeApart(windows[slot]);
            // Past the last window the threads go, beside the appends still to come.
            const bool more = !windows[slot].pieces().empty();
            if (!more)
                pool.reset();
            return more;
        },
        [&](int slot) { appendInOrder(sink, windows[slot].runs()); }, progress, shared,
        file->fileSize());
}

}  // namespace

void loadChart(ColumnSink& sink, const std::string& fileName, char decimalSeparator,
               const LoadPieces& pieces, LoadProgress* progress) {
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
