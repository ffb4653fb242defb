#include "chartfile/windowpipeline.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "chartfile/columnsink.h"
#include "chartfile/loadprogress.h"
#include "chartfile/parallelfor.h"

namespace chartfile {

std::size_t pieceSize(std::size_t chosen, std::size_t windowBytes, unsigned threads) {
    if (chosen != 0)
        return chosen;
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Four pieces per thread even out their differences; too small a piece costs more to append
    // than it saves.
    return std::clamp<std::size_t>(windowBytes / (4 * threads), 64 << 10, 1 << 20);
}

unsigned poolThreads(unsigned threads, std::size_t firstPieces, bool wholeText) {
    if (!wholeText)
        return threads;
    const unsigned all = threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : threads;
    return static_cast<unsigned>(std::min<std::size_t>(all, std::max<std::size_t>(firstPieces, 1)));
}

void takePieces(std::string_view window, const std::vector<std::size_t>& starts, WorkerPool& pool,
                TakingApart& shared,
                const std::function<void(std::size_t, std::string_view)>& take) {
    parallelFor(starts.size() - 1, pool, [&](std::size_t i) {
        if (shared.stop.stop_requested())
            return;
        take(i, window.substr(starts[i], starts[i + 1] - starts[i]));
        shared.bytes.fetch_add(starts[i + 1] - starts[i], std::memory_order_relaxed);
    });
}

void reserveLines(ColumnSink& sink, std::size_t lines, std::size_t bytes, std::size_t fileSize) {
    if (lines == 0 || fileSize <= bytes)
        return;
    const double estimate = static_cast<double>(lines) * 1.02 * static_cast<double>(fileSize) /
                            static_cast<double>(bytes);
    sink.reserve(static_cast<std::size_t>(estimate));
}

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

bool openAhead(const std::string& fileName, std::size_t windowBytes,
               std::optional<TextWindows>& file, std::string_view& first, LoadProgress* progress,
               TakingApart& shared, std::size_t longestFirstLine) {
    std::future<void> opening = std::async(std::launch::async, [&] {
        file.emplace(fileName, windowBytes, shared.stop.get_token());
        first = file->next(longestFirstLine);
    });
    // Nothing is read yet, of the size the file's name has now.
    std::error_code noSize;
    const std::uintmax_t named = std::filesystem::file_size(fileName, noSize);
    return waitAhead(opening, progress, shared, noSize ? 0 : static_cast<std::size_t>(named));
}

std::string_view nextWindow(TextWindows& file, WorkerPool& pool) {
    return file.next(std::numeric_limits<std::size_t>::max(),
                     [&pool](std::size_t count, const std::function<void(std::size_t)>& work) {
                         parallelFor(count, pool, work);
                     });
}

bool appendAhead(const std::function<bool(int)>& readNext, const std::function<void(int)>& append,
                 LoadProgress* progress, TakingApart& shared, std::size_t total) {
    for (int now = 0;; now ^= 1) {
        bool more = false;
        std::future<void> ahead =
            std::async(std::launch::async, [&, next = now ^ 1] { more = readNext(next); });
        try {
            append(now);
        } catch (...) {
            // The future's end waits for the work ahead, which need not read on.
            shared.stop.request_stop();
            throw;
        }
        if (!waitAhead(ahead, progress, shared, total))
            return false;
        if (!more)
            return true;
    }
}

}  // namespace chartfile
