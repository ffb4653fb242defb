#include "chartfile/savechart.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "chartfile/numbertext/numbertext.h"
#include "chartfile/parallelfor.h"
#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/textfile.h"

namespace chartfile {

namespace {

// Lines per block of text formatted on one thread.
constexpr std::size_t blockLines = 16384;

// Lines [from, to): the X, then the Y of every column, each value followed by one space, each
// line by CR LF.
std::string formatLines(const ChartColumns& columns, std::size_t from, std::size_t to,
                        char decimalSeparator) {
    std::string text;
    const std::size_t lineBound = (columns.ys.size() + 1) * (maxNumberTextSize + 1) + 2;
    text.resize((to - from) * lineBound);
    char* out = text.data();
    for (std::size_t i = from; i < to; ++i) {
        out = writeNumber(columns.xs[i], decimalSeparator, out);
        *out++ = ' ';
        for (const std::span<const double> y : columns.ys) {
            // All columns are filled alike; one that is shorter has no value to give here.
            if (i < y.size()) {
                out = writeNumber(y[i], decimalSeparator, out);
                *out++ = ' ';
            }
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// The file's text as blocks formatted on other threads, handed out in order as each is done, so
// that writing the first blocks overlaps formatting the later ones.
class FormattedBlocks final : public TextBlocks {
  public:
    FormattedBlocks(const ChartColumns& columns, char decimalSeparator)
        : count_(columns.xs.size()),
          blocks_((count_ + blockLines - 1) / blockLines),
          errors_(blocks_.size()),
          done_(blocks_.size(), false) {
        const auto format = [this, &columns, decimalSeparator](std::stop_token stop) {
            parallelFor(blocks_.size(), 0, [&](std::size_t b) {
                // A save that failed part-way wants no more of its text.
                if (stop.stop_requested())
                    return;
                std::string text;
                std::exception_ptr error;
                try {
                    text = formatLines(columns, b * blockLines,
                                       std::min(count_, (b + 1) * blockLines), decimalSeparator);
                } catch (...) {
                    error = std::current_exception();
                }
                {
                    const std::lock_guard lock(mutex_);
                    blocks_[b] = std::move(text);
                    errors_[b] = error;
                    done_[b] = true;
                }
                ready_.notify_all();
            });
        };
        // Where the system gives no thread, the text is formatted first, as it all used to be.
        try {
            formatter_ = std::jthread(format);
        } catch (const std::system_error&) {
            format(std::stop_token());
        }
    }

    std::optional<std::string> next() override {
        if (next_ == blocks_.size())
            return std::nullopt;
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return done_[next_]; });
        const std::size_t b = next_++;
        if (errors_[b])
            std::rethrow_exception(errors_[b]);
        return std::move(blocks_[b]);
    }

  private:
    const std::size_t count_;
    std::vector<std::string> blocks_;
    std::vector<std::exception_ptr> errors_;
    std::vector<bool> done_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable ready_;
    // Last, so that it is stopped and joined before the blocks go.
    std::jthread formatter_;
};

}  // namespace

bool saveChart(const ChartColumns& columns, const std::string& fileName, char decimalSeparator,
               LoadProgress* progress) {
    FormattedBlocks blocks(columns, decimalSeparator);
    bool stopped = false;
    const auto keepWaiting = [&] {
        stopped = progress != nullptr && !progress->keepGoing(0, columns.xs.size());
        return !stopped;
    };
    try {
        writeText(blocks, fileName, keepWaiting);
    } catch (const FileError& e) {
        if (stopped && e.error() == ECANCELED)
            return false;
        throw;
    }
    return true;
}

}  // namespace chartfile
