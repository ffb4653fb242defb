#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/textfile/textwindows.h"

// What Load and Open share in reading a file: windows of whole lines, each cut at line ends into
// pieces taken apart side by side, the next window read and taken apart while the one before is
// appended, and the progress told meanwhile. What a line is and what a piece gives are theirs.
namespace chartfile {

class ColumnSink;
class LoadProgress;
class WorkerPool;

// What the threads reading and taking windows apart share with the loop that appends them: the
// bytes taken apart so far, and whether the read has been stopped, after which nothing more is
// read or taken apart.
struct TakingApart {
    std::atomic<std::size_t> bytes{0};
    std::stop_source stop;
};

// The pieces' size for a window of `windowBytes`: `chosen`, or else about four pieces per thread
// of `threads` (0: one per core), within bounds.
std::size_t pieceSize(std::size_t chosen, std::size_t windowBytes, unsigned threads);

// The threads worth starting for a read: `threads` (0: one per core), but where the first window
// holds the whole text, no more than its `firstPieces`.
unsigned poolThreads(unsigned threads, std::size_t firstPieces, bool wholeText);

// The file's windows, each read in slices by the pool's threads in the same turn as they take the
// window before it apart, so that they wait for each other once a window, not twice, and the
// slices fill the gaps the pieces leave.
class ReadAhead {
  public:
    // `first`: the window read already.
    ReadAhead(TextWindows& file, std::string_view first) : file_(file), window_(first) {}

    // The window read last, not yet taken apart. Where reading it failed, the error comes here,
    // where reading on from the window before would have met it.
    std::string_view window();

    // Runs work(0) ... work(count - 1) on the pool and meanwhile reads the next window.
    void runReading(std::size_t count, WorkerPool& pool,
                    const std::function<void(std::size_t)>& work);

  private:
    TextWindows& file_;
    std::string_view window_;
    std::exception_ptr error_;
};

// Takes the window's pieces apart side by side on the pool's threads, which a Load or Open keeps
// for all its windows: take(i, piece) for the piece i from starts[i] to starts[i + 1], its bytes
// counted once done; none once stopped. With `ahead`, its next window is read meanwhile.
void takePieces(std::string_view window, const std::vector<std::size_t>& starts, WorkerPool& pool,
                TakingApart& shared, const std::function<void(std::size_t, std::string_view)>& take,
                ReadAhead* ahead = nullptr);

// Room in the sink's columns for the lines of the whole file, estimated from the `lines` of its
// first `bytes`, so that the columns need not grow by copies. The room reserved but not filled
// takes no memory pages.
void reserveLines(ColumnSink& sink, std::size_t lines, std::size_t bytes, std::size_t fileSize);

// Waits for the work ahead (opening the file, or a window being read and taken apart), telling
// the progress of the `total` bytes every few hundredths of a second. False once the progress asks
// to stop; the work is waited for all the same, as it reads the file, but it soon ends, and
// whatever it ran into counts no more.
bool waitAhead(std::future<void>& ahead, LoadProgress* progress, TakingApart& shared,
               std::size_t total);

// Opens the file into `file` and reads its first window into `first` (a first line up to
// `longestFirstLine` bytes) beside the progress, so that the wait for another program's lock and
// a long first line leave the window drawn and can be stopped; the progress hears of the size
// the file's name has now. False once the progress asked to stop. The first window holds about
// `firstWindowBytes` at most, as TextWindows says. `meanwhile`, where given, runs on the calling
// thread while the file opens, before the progress hears of anything.
bool openAhead(const std::string& fileName, std::size_t windowBytes,
               std::optional<TextWindows>& file, std::string_view& first, LoadProgress* progress,
               TakingApart& shared,
               std::size_t longestFirstLine = std::numeric_limits<std::size_t>::max(),
               std::size_t firstWindowBytes = std::numeric_limits<std::size_t>::max(),
               const std::function<void()>& meanwhile = {});

// openAhead, and then `then` on the opening thread as soon as the first window is read, beside
// what the calling thread still does in the meantime (telling the progress, which may take a
// while the first time); not where the opening failed. `thenDone` ends once `then` has ended or
// was not to run, and gives what `then` threw; it is set before anything runs, so that its
// destructor waits for the opening thread however openAhead leaves. The calling thread touches
// `file` only once `thenDone` has ended, as `then` goes on reading it.
bool openAhead(const std::string& fileName, std::size_t windowBytes,
               std::optional<TextWindows>& file, std::string_view& first, LoadProgress* progress,
               TakingApart& shared, std::size_t longestFirstLine, std::size_t firstWindowBytes,
               const std::function<void()>& meanwhile, std::function<void()> then,
               std::future<void>& thenDone);

// Appends window after window in file order. Window slot 0 holds the first, taken apart already;
// readNext(slot) reads the next window into a slot and takes it apart, and says whether it held
// anything: on a thread of its own, window after window, each as soon as append(slot) is done
// with the window two before it. False once the progress stopped it. Leaving early, on an error,
// stops the work ahead and waits for it.
bool appendAhead(const std::function<bool(int)>& readNext, const std::function<void(int)>& append,
                 LoadProgress* progress, TakingApart& shared, std::size_t total);

}  // namespace chartfile
