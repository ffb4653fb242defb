#include "chartfile/windowpipeline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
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
    // Past the text's end, neither window is needed any more.
    if (window_.empty() && !error_)
        file_.release();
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
    // The opening thread, just let go by what ran meanwhile, mostly waits to run on this thread's
    // core, and a first report may take a while there (a dialog shown and drawn): a moment's wait
    // lets it go on first, and this thread wakes on a free core.
    if (progress != nullptr)
        ahead.wait_for(std::chrono::microseconds(100));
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
               TakingApart& shared, std::size_t longestFirstLine, std::size_t firstWindowBytes,
               const std::function<void()>& meanwhile) {
    std::future<void> done;
    return openAhead(fileName, windowBytes, file, first, progress, shared, longestFirstLine,
                     firstWindowBytes, meanwhile, {}, done);
}

bool openAhead(const std::string& fileName, std::size_t windowBytes,
               std::optional<TextWindows>& file, std::string_view& first, LoadProgress* progress,
               TakingApart& shared, std::size_t longestFirstLine, std::size_t firstWindowBytes,
               const std::function<void()>& meanwhile, std::function<void()> then,
               std::future<void>& thenDone) {
    // The wait below is for the opening alone; what comes after it goes on past the return.
    std::promise<void> opened;
    std::future<void> opening = opened.get_future();
    thenDone = std::async(
        std::launch::async,
        [&file, &first, &shared, fileName, windowBytes, longestFirstLine, firstWindowBytes,
         opened = std::move(opened), then = std::move(then)]() mutable {
            try {
                file.emplace(fileName, windowBytes, shared.stop.get_token(), firstWindowBytes);
                first = file->next(longestFirstLine);
            } catch (...) {
                opened.set_exception(std::current_exception());
                return;
            }
            opened.set_value();
            if (then)
                then();
        });
    if (meanwhile)
        meanwhile();
    // Nothing is read yet, of the size the file's name has now.
    std::error_code noSize;
    const std::uintmax_t named = std::filesystem::file_size(fileName, noSize);
    return waitAhead(opening, progress, shared, noSize ? 0 : static_cast<std::size_t>(named));
}

bool appendAhead(const std::function<bool(int)>& readNext, const std::function<void(int)>& append,
                 LoadProgress* progress, TakingApart& shared, std::size_t total) {
    // Window w goes to slot w % 2; window 0 is there already. One thread reads window after
    // window, each as soon as the one two before is appended, so that between windows it waits
    // for nobody to wake up unless the appends are slower than the reading.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t read = 1, appended = 0;
    // Of the window last read into each slot: whether it held anything, and what reading it met.
    bool more[2] = {true, true};
    std::exception_ptr error[2];
    bool quit = false;
    std::jthread reader([&] {
        for (std::size_t w = 1;; ++w) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return quit || appended + 1 >= w; });
                if (quit)
                    return;
            }
            bool got = false;
            std::exception_ptr failed;
            try {
                got = readNext(static_cast<int>(w % 2));
            } catch (...) {
                failed = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                read = w + 1;
                more[w % 2] = got && !failed;
                error[w % 2] = failed;
            }
            changed.notify_all();
            if (!got || failed)
                return;
        }
    });
    // However this thread leaves, the reader stops waiting for it, and is joined after.
    struct Quit {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& quit;
        ~Quit() {
            {
                const std::lock_guard lock(mutex);
                quit = true;
            }
            changed.notify_all();
        }
    } leaving{mutex, changed, quit};
    for (std::size_t w = 0;; ++w) {
        try {
            append(static_cast<int>(w % 2));
        } catch (...) {
            shared.stop.request_stop();
            throw;
        }
        {
            const std::lock_guard lock(mutex);
            appended = w + 1;
        }
        changed.notify_all();
        // The next window, telling the progress meanwhile. Once the progress asks to stop, what
        // the reading ran into counts no more.
        const auto ready = [&] { return read >= w + 2; };
        bool going = progress == nullptr || progress->keepGoing(shared.bytes, total);
        std::unique_lock lock(mutex);
        while (going && !ready()) {
            if (progress == nullptr) {
                changed.wait(lock, ready);
            } else if (!changed.wait_for(lock, std::chrono::milliseconds(20), ready)) {
                lock.unlock();
                going = progress->keepGoing(shared.bytes, total);
                lock.lock();
            }
        }
        if (!going) {
            shared.stop.request_stop();
            return false;
        }
        // The reader may have read the window after it already, into the other slot.
        const std::size_t next = (w + 1) % 2;
        if (error[next])
            std::rethrow_exception(error[next]);
        if (!more[next])
            return true;
    }
}

}  // namespace chartfile
