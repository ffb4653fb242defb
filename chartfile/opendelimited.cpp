#include "chartfile/opendelimited.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "chartfile/columnsink.h"
#include "chartfile/delimitederrors.h"
#include "chartfile/delimitedlines.h"
#include "chartfile/errors.h"
#include "chartfile/loadprogress.h"
#include "chartfile/parallelfor.h"
#include "chartfile/textfile/textwindows.h"

namespace chartfile {

namespace {

// Four pieces per thread even out their differences; too small a piece costs more than it saves.
std::size_t pieceSize(std::size_t textBytes, unsigned threads) {
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(textBytes / (4 * threads), 64 << 10, 1 << 20);
}

// The columns of one window's pieces.
struct Window {
    std::vector<DelimitedColumns> pieces;
    std::size_t count = 0;
    std::size_t bytes = 0;
    bool endsOpen = false;  // its last line has no line end
};

struct Shared {
    std::atomic<std::size_t> bytes{0};
    std::atomic<bool> stopped{false};
};

void takeWindow(std::string_view text, const TextLayout& layout, const ReadPieces& pieces,
                WorkerPool& pool, Shared& shared, Window& out) {
    out.bytes = text.size();
    out.count = 0;
    out.endsOpen = !text.empty() && text.back() != layout.lineEnd;
    if (text.empty())
        return;
    const std::vector<std::size_t> starts = pieceStarts(
        text, pieces.pieceBytes ? pieces.pieceBytes : pieceSize(text.size(), pieces.threads),
        layout.lineEnd);
    out.count = starts.size() - 1;
    if (out.pieces.size() < out.count)
        out.pieces.resize(out.count);
    parallelFor(out.count, pool, [&](std::size_t i) {
        if (shared.stopped.load(std::memory_order_relaxed))
            return;
        takeDelimitedLines(text.substr(starts[i], starts[i + 1] - starts[i]), layout,
                           out.pieces[i]);
        shared.bytes.fetch_add(starts[i + 1] - starts[i], std::memory_order_relaxed);
    });
}

// Appends the pieces in file order and moves `read` past them; throws at a bad field.
void appendInOrder(ColumnSink& sink, Window& window, DelimitedRead& read,
                   const std::string& fileName) {
    std::vector<std::span<const double>> ys;
    for (DelimitedColumns& piece : std::span(window.pieces).first(window.count)) {
        if (read.layout.fields == 1) {
            for (double& x : piece.xs)
                x += static_cast<double>(read.dataLines);
        }
        ys.assign(piece.ys.begin(), piece.ys.end());
        if (!piece.xs.empty())
            sink.append(piece.xs, ys);
        if (piece.bad)
            throw EBadField(badFieldMessage(*piece.bad, read.lines + piece.bad->line + 1,
                                            displayName(fileName)));
        read.lines += piece.lines;
        read.dataLines += piece.dataLines;
    }
    read.endByte += window.bytes;
    read.lastLineOpen = window.endsOpen;
}

// Room for the lines of the whole file, estimated from the first window.
void reserveLines(ColumnSink& sink, const Window& first, std::size_t fileSize) {
    std::size_t lines = 0;
    for (const DelimitedColumns& piece : std::span(first.pieces).first(first.count))
        lines += piece.dataLines;
    if (lines == 0 || fileSize <= first.bytes)
        return;
    sink.reserve(
        static_cast<std::size_t>(static_cast<double>(lines) * 1.02 * static_cast<double>(fileSize) /
                                 static_cast<double>(first.bytes)));
}

// Waits for the window taken apart ahead, telling the progress every few hundredths of a second.
// False once the progress asks to stop; the window is waited for all the same.
bool waitAhead(std::future<void>& ahead, LoadProgress* progress, Shared& shared,
               std::size_t total) {
    bool going = progress == nullptr || progress->keepGoing(shared.bytes, total);
    while (going && progress != nullptr &&
           ahead.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout)
        going = progress->keepGoing(shared.bytes, total);
    shared.stopped = !going;
    ahead.get();
    return going;
}

std::optional<DelimitedRead> readAll(const std::string& fileName, ColumnSink& sink,
                                     const ReadPieces& pieces, LoadProgress* progress) {
    DelimitedRead read;
    read.stamp = fileStamp(fileName);
    TextWindows file(fileName, pieces.windowBytes);
    const std::string_view first = file.next();
    read.layout = detectLayout(first, fileName);
    sink.begin(read.layout.fields == 0 ? std::vector<std::string>{} : read.layout.names);
    if (read.layout.fields == 0) {
        read.endByte = first.size();
        return read;
    }
    read.endByte = read.layout.dataStart;
    read.lines = read.layout.linesBefore;

    Window windows[2];
    Shared shared;
    shared.bytes = read.layout.dataStart;
    WorkerPool pool(pieces.threads);
    const auto takeApart = [&](std::string_view text, Window& out) {
        takeWindow(text, read.layout, pieces, pool, shared, out);
    };
    takeApart(first.substr(read.layout.dataStart), windows[0]);
    reserveLines(sink, windows[0], file.fileSize());
    for (int now = 0;; now ^= 1) {
        Window& next = windows[now ^ 1];
        // The next window is read and taken apart while this one is appended; leaving early
        // waits for it.
        std::future<void> ahead =
            std::async(std::launch::async, [&] { takeApart(file.next(), next); });
        appendInOrder(sink, windows[now], read, fileName);
        if (!waitAhead(ahead, progress, shared, file.fileSize()))
            return std::nullopt;
        if (next.count == 0)
            return read;
    }
}

}  // namespace

std::optional<DelimitedRead> openDelimited(const std::string& fileName, ColumnSink& sink,
                                           const ReadPieces& pieces, LoadProgress* progress) {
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

Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read) {
    const FileStamp now = fileStamp(fileName);
    if (!now.sameFile(read.stamp) || now.size < read.endByte)
        return Growth::replaced;
    if (now.size == read.stamp.size)
        return Growth::none;
    // A layout read from no data line, or a last line read before it was whole, is read anew.
    if (read.layout.dataLinesSeen == 0 || read.lastLineOpen)
        return Growth::replaced;
    read.stamp = now;
    const std::string bytes = readFrom(fileName, read.endByte, now.size - read.endByte);
    const std::size_t whole = bytes.rfind(read.layout.lineEnd);
    if (whole == std::string::npos)
        return Growth::none;
    Window window;
    Shared shared;
    WorkerPool pool(ReadPieces{}.threads);
    takeWindow(std::string_view(bytes).substr(0, whole + 1), read.layout, ReadPieces{}, pool,
               shared, window);
    appendInOrder(sink, window, read, fileName);
    return Growth::appended;
}

}  // namespace chartfile
