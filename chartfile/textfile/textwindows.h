#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "chartfile/textfile/filedescriptor.h"
#include "chartfile/textfile/pagebuffer.h"

namespace chartfile {

// Reads a file front to back in windows of whole lines, so that a big file is never held whole.
// The file is read as it was when opened: up to the size it had then, so that what another program
// appends meanwhile is not read (and a file that keeps growing still ends); a file that shrinks
// meanwhile ends where it ends.
class TextWindows {
  public:
    // Runs work(0) ... work(count - 1) and returns once all are done, rethrowing an error of
    // theirs: side by side where the caller has threads for it.
    using Spread =
        std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;

    // Opens the file as the whole-file read does; throws EFOpenError. Once `stop` is asked, the
    // wait for another program's lock ends (with ECANCELED's message) and nothing more is read.
    // The first window holds no more than `firstWindowBytes` but where its first line is longer
    // (then up to a window more), so that a caller that reads it alone soon hands the rest to its
    // threads.
    TextWindows(const std::string& fileName, std::size_t windowBytes, std::stop_token stop = {},
                std::size_t firstWindowBytes = std::numeric_limits<std::size_t>::max());

    // The next window: it starts at a line start and ends just past a whole line end, or at the end
    // of the text (the end of the file, or just past its first NUL); a line longer than a window
    // makes the window grow. Empty once the text is read or the reading stopped. Valid until the
    // call after next, so that a window can be taken apart while the next is read. A line that
    // grows past `longestLine` bytes is not read further: the window then holds what was read of
    // it, lineTooLong() is true and the text has ended. With a `spread`, a big window is read in
    // slices side by side through it.
    std::string_view next(std::size_t longestLine = std::numeric_limits<std::size_t>::max(),
                          const Spread& spread = {});

    bool lineTooLong() const { return lineTooLong_; }

    // Whether the text has all been handed out: the next window is empty.
    bool atEnd() const { return fileEnded_ && carried_ == 0; }

    // Once the text is all handed out, gives the windows' memory back: the windows handed out are
    // gone. The columns a Load fills grow to their largest after the reading ends.
    void release();

    // The file's size when it was opened.
    std::size_t fileSize() const { return fileSize_; }

  private:
    struct Read {
        std::size_t bytes = 0;
        bool nul = false;  // the bytes end just past the first NUL read
    };
    // Up to `want` bytes at the end of what is held, from where the reading stands.
    Read readMore(std::size_t filled, std::size_t want, const Spread& spread);

    std::string fileName_;
    FileDescriptor fd_;
    std::size_t fileSize_ = 0;
    std::size_t windowBytes_ = 0;
    std::size_t firstWindowBytes_ = 0;
    // Windows are read into the two in turn; the second is made once a second window is read.
    std::optional<PageBuffer> buffers_[2];
    int current_ = 0;
    bool handedOut_ = false;  // a window was handed out from buffers_[current_]
    // Bytes from the end of the last window on, read but not yet handed out.
    std::size_t carried_ = 0, carriedFrom_ = 0;
    // Bytes read from the file so far, never more than fileSize_.
    std::size_t read_ = 0;
    bool fileEnded_ = false;
    bool lineTooLong_ = false;
    std::stop_token stop_;
};

}  // namespace chartfile
