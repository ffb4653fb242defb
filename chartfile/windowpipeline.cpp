#include "chartfile/windowpipeline.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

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

std::string_view ReadAhead::window() {
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
    return window_;
}

void ReadAhead::runReading(std::size_t count, WorkerPool& pool,
                           const std::function<void(std::size_t)>& work) {
    // The work's errors are its own, thrown here as parallelFor would; the read's wait.
    std::vector<std::exception_ptr> errors(count);
    const auto run = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    bool ran = false;
    // The slices first: they are short, and the next turn starts with what they read.
    const TextWindows::Spread spread = [&](std::size_t slices,
                                           const std::function<void(std::size_t)>& read) {
        if (ran) {
            parallelFor(slices, pool, read);
            return;
        }
        ran = true;
        parallelFor(slices + count, pool, [&](std::size_t i) {
            if (i < slices)
                read(i);
            else
                run(i - slices);
        });
    };
    window_ = {};
    try {
        window_ = file_.next(std::numeric_limits<std::size_t>::max(), spread);
    } catch (...) {
        error_ = std::current_exception();
    }
    // A window read in one go, or a read that failed before its slices, leaves the work to run.
    if (!ran)
        parallelFor(count, pool, run);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void takePieces(std::string_view window, const std::vector<std::size_t>& starts, WorkerPool& pool,
                TakingApart& shared, const std::function<void(std::size_t, std::string_view)>& take,
                ReadAhead* ahead) {
    const std::function<void(std::size_t)> piece = [&](std::size_t i) {
        if (shared.stop.stop_requested())
            return;
        take(i, window.substr(starts[i], starts[i + 1] - starts[i]));
        shared.bytes.fetch_add(starts[i + 1] - starts[i], std::memory_order_relaxed);
    };
    if (ahead != nullptr)
        ahead->runReading(starts.size() - 1, pool, piece);
    else
        parallelFor(starts.size() - 1, pool, piece);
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
