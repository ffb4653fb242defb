/*
 * Loads a delimited text file into a column sink and later appends the lines the file has gained.
 * A load goes window by window: each window is split into pieces, a worker pool takes these apart
 * into columns, and the columns reach the sink in file order. DelimitedRead carries the layout,
 * line counts, end byte and stamp from the load to later readAppended calls, which must therefore
 * get the same sink. A load that fails leaves the sink cleared, whereas a bad field among appended
 * lines leaves it as it was.
 */
#include "chartfile/opendelimited.h"

#include <algorithm>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "chartfile/columnsink.h"
#include "chartfile/delimitederrors.h"
#include "chartfile/delimitedlines.h"
#include "chartfile/errors.h"
#include "chartfile/loadprogress.h"
#include "chartfile/parallelfor.h"
#include "chartfile/textfile/textwindows.h"
#include "chartfile/windowpipeline.h"

namespace chartfile {

namespace {

// The columns of one window's pieces.
struct Window {
    std::vector<DelimitedColumns> pieces;
    std::size_t count = 0;
    std::size_t bytes = 0;
    bool endsOpen = false;  // its last line has no line end
};

// With `ahead`, its next window is read meanwhile.
void takeWindow(std::string_view text, const TextLayout& layout, const ReadPieces& pieces,
                WorkerPool& pool, TakingApart& shared, Window& out, ReadAhead* ahead = nullptr) {
    out.bytes = text.size();
    out.count = 0;
    out.endsOpen = !text.empty() && text.back() != layout.lineEnd;
    if (text.empty()) {
        // With no pieces, takePieces is not reached, so the reading of the next window has to be
        // run from here.
        if (ahead != nullptr)
            ahead->runReading(0, pool, {});
        return;
    }
    const std::vector<std::size_t> starts = pieceStarts(
        text, pieceSize(pieces.pieceBytes, text.size(), pieces.threads), layout.lineEnd);
    out.count = starts.size() - 1;
    // Resized before the workers start, as each writes to its own element by reference. The vector
    // never shrinks: entries from count on are left over from a larger window and must not be
    // read.
    if (out.pieces.size() < out.count)
        out.pieces.resize(out.count);
    takePieces(
        text, starts, pool, shared,
        [&](std::size_t i, std::string_view piece) {
            takeDelimitedLines(piece, layout, out.pieces[i]);
        },
        ahead);
}

// Appends the pieces in file order, handed to the sink together, and moves `read` past them;
// throws at a bad field, once the lines before it are appended.
void appendInOrder(ColumnSink& sink, Window& window, DelimitedRead& read,
                   const std::string& fileName) {
    const std::span<DelimitedColumns> pieces = std::span(window.pieces).first(window.count);
    // The runs' Y spans, which the runs point into.
    std::vector<std::vector<std::span<const double>>> ys(pieces.size());
    std::vector<ColumnSink::Run> runs;
    runs.reserve(pieces.size());
    // Counted in locals and stored after appendRuns returns, so that an exception from the sink
    // leaves the counts in `read` unchanged.
    std::size_t lines = read.lines, dataLines = read.dataLines;
    const DelimitedColumns* bad = nullptr;
    for (std::size_t i = 0; i < pieces.size() && !bad; ++i) {
        DelimitedColumns& piece = pieces[i];
        if (read.layout.fields == 1) {
            // A single field leaves no X in the file, so X is the data line's number, shifted here
            // from piece to file: after 10 data lines, pieces of 3 and 4 are shifted by 10 and 13.
            // The shift is made in place and must run once per window.
            for (double& x : piece.xs)
                x += static_cast<double>(dataLines);
        }
        ys[i].assign(piece.ys.begin(), piece.ys.end());
        if (!piece.xs.empty())
            runs.push_back({piece.xs, ys[i]});
        if (piece.bad) {
            bad = &piece;
        } else {
            lines += piece.lines;
            dataLines += piece.dataLines;
        }
    }
    sink.appendRuns(runs);
    read.lines = lines;
    read.dataLines = dataLines;
    if (bad)
        throw EBadField(
            badFieldMessage(*bad->bad, lines + bad->bad->line + 1, displayName(fileName)));
    read.endByte += window.bytes;
    read.lastLineOpen = window.endsOpen;
}

// Room for the lines of the whole file, estimated from the first window.
void reserveColumns(ColumnSink& sink, const Window& first, std::size_t fileSize) {
    std::size_t lines = 0;
    for (const DelimitedColumns& piece : std::span(first.pieces).first(first.count))
        lines += piece.dataLines;
    reserveLines(sink, lines, first.bytes, fileSize);
}

std::optional<DelimitedRead> readAll(const std::string& fileName, ColumnSink& sink,
                                     const ReadPieces& pieces, LoadProgress* progress) {
    DelimitedRead read;
    // Taken before the file is read: if the file grows during the load, its size later differs
    // from the stamp. A stamp taken afterwards could make readAppended report none for lines that
    // were not read.
    read.stamp = fileStamp(fileName);
    TakingApart shared;
    std::optional<TextWindows> opened;
    std::string_view first;
    if (!openAhead(fileName, pieces.windowBytes, opened, first, progress, shared))
        return std::nullopt;
    TextWindows& file = *opened;
    read.layout = detectLayout(first, fileName);
    if (read.layout.fields == 0)
        sink.begin(0);
    else
        sink.begin(read.layout.names.size(), read.layout.names);
    if (read.layout.fields == 0) {
        read.endByte = first.size();
        return read;
    }
    read.endByte = read.layout.dataStart;
    read.lines = read.layout.linesBefore;

    Window windows[2];
    shared.bytes = read.layout.dataStart;
    // A small file needs no more threads than its pieces.
    const std::string_view data = first.substr(read.layout.dataStart);
    const std::size_t firstPieces =
        pieceStarts(data, pieceSize(pieces.pieceBytes, data.size(), pieces.threads),
                    read.layout.lineEnd)
            .size() -
        1;
    WorkerPool pool(poolThreads(pieces.threads, firstPieces, file.atEnd()));
    ReadAhead ahead(file, data);
    const auto takeApart = [&](Window& out) {
        takeWindow(ahead.window(), read.layout, pieces, pool, shared, out, &ahead);
    };
    // The first window is taken ahead of the loop because its line count sizes the reservation,
    // which has to come before the first append.
    takeApart(windows[0]);
    reserveColumns(sink, windows[0], file.fileSize());
    const bool finished = appendAhead(
        [&](int slot) {
            takeApart(windows[slot]);
            return windows[slot].count != 0;
        },
        [&](int slot) { appendInOrder(sink, windows[slot], read, fileName); }, progress, shared,
        file.fileSize());
    if (!finished)
        return std::nullopt;
    return read;
}

}  // namespace

std::optional<DelimitedRead> openDelimited(const std::string& fileName, ColumnSink& sink,
                                           const ReadPieces& pieces, LoadProgress* progress) {
    // The sink may already hold several windows when a load stops or throws, so each way out
    // except a finished load clears it.
    try {
        std::optional<DelimitedRead> read = readAll(fileName, sink, pieces, progress);
        if (!read)
            sink.clear();
        return read;
    } catch (const std::bad_alloc&) {
        sink.clear();
        throw EOutOfMemory("Out of memory while opening \"" + fileName + "\".");
    } catch (...) {
        sink.clear();
        throw;
    }
}

struct AppendReading::Kept {
    std::string bytes;
    Window window;
    std::unique_ptr<WorkerPool> pool;
    unsigned threads = 0;  // the pool's, the calling one included
};

// Defaulted here, where Kept is a complete type, as destroying or replacing the kept object
// requires.
AppendReading::AppendReading() = default;
AppendReading::~AppendReading() = default;
AppendReading::AppendReading(AppendReading&&) noexcept = default;
AppendReading& AppendReading::operator=(AppendReading&&) noexcept = default;

void AppendReading::release() {
    kept_.reset();
}

Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read) {
    AppendReading once;
    return readAppended(fileName, sink, read, once);
}

Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read,
                    AppendReading& reading) {
    const FileStamp now = fileStamp(fileName);
    if (!now.sameFile(read.stamp) || now.size < read.endByte)
        return Growth::replaced;
    if (now.size == read.stamp.size)
        return Growth::none;
    // A layout read from no data line, or a last line read before it was whole, is read anew.
    if (read.layout.dataLinesSeen == 0 || read.lastLineOpen)
        return Growth::replaced;
    // From here the growth counts as seen. If it holds no whole line, or a bad field throws,
    // further calls return none while the size stays the same; once it grows, reading starts from
    // the same endByte again.
    read.stamp = now;
    if (!reading.kept_)
        reading.kept_ = std::make_unique<AppendReading::Kept>();
    AppendReading::Kept& kept = *reading.kept_;
    readFrom(fileName, read.endByte, now.size - read.endByte, kept.bytes);
    // The tail after the last line end waits for a later call. With 40 new bytes and the last line
    // end at index 29, 30 bytes are taken, endByte moves by 30, and the other 10 are read again.
    const std::size_t whole = kept.bytes.rfind(read.layout.lineEnd);
    if (whole == std::string::npos)
        return Growth::none;
    Window& window = kept.window;
    TakingApart shared;
    // The line end itself is included, so endsOpen stays false; an open last line would make the
    // next growth return replaced.
    const std::string_view added = std::string_view(kept.bytes).substr(0, whole + 1);
    const ReadPieces pieces;
    // The new lines are one text: no more threads than its pieces. The kept threads serve while
    // they are enough.
    const unsigned threads =
        poolThreads(pieces.threads,
                    pieceStarts(added, pieceSize(pieces.pieceBytes, added.size(), pieces.threads),
                                read.layout.lineEnd)
                            .size() -
                        1,
                    true);
    if (!kept.pool || kept.threads < threads) {
        // The old threads go before the new ones start, and if creating the pool throws, the null
        // pointer makes the next call build one.
        kept.pool.reset();
        kept.pool = std::make_unique<WorkerPool>(threads);
        kept.threads = threads;
    }
    takeWindow(added, read.layout, pieces, *kept.pool, shared, window);
    // A bad field leaves the sink as it was: none of the new lines goes in, not even those before.
    std::size_t lines = read.lines;
    for (const DelimitedColumns& piece : std::span(window.pieces).first(window.count)) {
        if (piece.bad)
            throw EBadField(
                badFieldMessage(*piece.bad, lines + piece.bad->line + 1, displayName(fileName)));
        lines += piece.lines;
    }
    appendInOrder(sink, window, read, fileName);
    return Growth::appended;
}

}  // namespace chartfile
