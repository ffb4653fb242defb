#include "chartfile/textfile/textwindows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "chartfile/textfile/textfile.h"

namespace chartfile {

namespace {

// Just past the last line end whose whole extent lies in the text (a CR at the very end may still
// be followed by an LF), or 0 when there is none. Only text[from] and after are looked at.
std::size_t lastLineStart(std::string_view text, std::size_t from) {
    for (std::size_t i = text.size(); i > from; --i) {
        const char c = text[i - 1];
        if (c == '\n' || (c == '\r' && i < text.size()))
            return i;
    }
    return 0;
}

std::size_t fileSizeOf(const FileDescriptor& fd) {
    struct stat st {};
    return ::fstat(fd.get(), &st) == 0 && st.st_size >= 0 ? static_cast<std::size_t>(st.st_size)
                                                          : 0;
}

}  // namespace

// A small file needs no whole window; one byte more sees its end in the first read.
TextWindows::TextWindows(const std::string& fileName, std::size_t windowBytes, std::stop_token stop,
                         std::size_t firstWindowBytes)
    : fileName_(fileName),
      fd_(openForReading(fileName, stop)),
      fileSize_(fileSizeOf(fd_)),
      windowBytes_(std::max<std::size_t>(std::min(windowBytes, fileSize_ + 1), 1)),
      firstWindowBytes_(std::max<std::size_t>(firstWindowBytes, 1)),
      stop_(std::move(stop)) {
    // Where the first read fills the window, or for a small file the whole of it, its pages are
    // made at once; else the threads that read the windows after it make them as they go.
    buffers_[0].emplace(windowBytes_, windowBytes_ <= firstWindowBytes_);
}

TextWindows::Read TextWindows::readMore(std::size_t filled, std::size_t want,
                                        const Spread& spread) {
    char* const out = buffers_[current_]->data() + filled;
    // Slices big enough that a thread's turn costs little beside its copying.
    constexpr std::size_t sliceBytes = std::size_t(1) << 20;
    const std::size_t slices = spread ? (want + sliceBytes - 1) / sliceBytes : 1;
    if (slices < 2) {
        const std::size_t n = readSomeAt(fd_, out, want, read_, fileName_);
        const void* nul = std::memchr(out, '\0', n);
        return nul == nullptr ? Read{n, false}
                              : Read{std::size_t(static_cast<const char*>(nul) - out) + 1, true};
    }
    // Each slice read and searched for a NUL on its own, then taken in order up to the first
    // NUL or the first slice the file's end cut short, as one read would have ended there.
    struct Slice {
        std::size_t bytes = 0;
        std::size_t nul = 0;  // where the first NUL is, or `bytes`
    };
    std::vector<Slice> got(slices);
    spread(slices, [&](std::size_t i) {
        const std::size_t from = i * sliceBytes, size = std::min(sliceBytes, want - from);
        const std::size_t n = readSomeAt(fd_, out + from, size, read_ + from, fileName_);
        const void* nul = std::memchr(out + from, '\0', n);
        got[i] = {n, nul == nullptr ? n : std::size_t(static_cast<const char*>(nul) - out) - from};
    });
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < slices; ++i) {
        if (got[i].nul < got[i].bytes)
            return {bytes + got[i].nul + 1, true};
        bytes += got[i].bytes;
        if (got[i].bytes < std::min(sliceBytes, want - i * sliceBytes))
            break;
    }
    return {bytes, false};
}

void TextWindows::release() {
    if (!atEnd())
        return;
    buffers_[0].reset();
    buffers_[1].reset();
}

std::string_view TextWindows::next(std::size_t longestLine, const Spread& spread) {
    if (atEnd())
        return {};
    bool first = !handedOut_;
    if (handedOut_) {
        // The window handed out last stays where it is; what it left over goes to the other
        // buffer, ahead of what is read next.
        PageBuffer& last = *buffers_[current_];
        std::optional<PageBuffer>& other = buffers_[current_ ^ 1];
        if (!other)
            other.emplace(std::max(windowBytes_, carried_));
        // A window grown for a long line gives its pages back once the line is handed out.
        if (other->size() > windowBytes_ && carried_ <= windowBytes_)
            other->resize(windowBytes_);
        if (other->size() < carried_)
            other->resize(last.size());
        std::memcpy(other->data(), last.data() + carriedFrom_, carried_);
        current_ ^= 1;
    }
    handedOut_ = true;
    PageBuffer& buffer = *buffers_[current_];
    std::size_t filled = carried_;
    for (;;) {
        // What is held has no line end but perhaps a CR at its very end.
        const std::size_t scanFrom = filled > 0 ? filled - 1 : 0;
        if (!fileEnded_ && stop_.stop_requested()) {
            fileEnded_ = true;
            carried_ = 0;
            return {};
        }
        if (!fileEnded_) {
            // Never more than a window at a time, so that a window grown for a long line ends
            // soon after it; of a line too long, a line end's two bytes past the bound at most.
            const std::size_t lineBound = longestLine > std::numeric_limits<std::size_t>::max() - 2
                                              ? longestLine
                                              : longestLine + 2;
            const std::size_t want = std::min(
                {buffer.size() - filled, first ? firstWindowBytes_ : windowBytes_, windowBytes_,
                 fileSize_ - read_, lineBound > filled ? lineBound - filled : 1});
            first = false;
            const Read more = want == 0 ? Read{} : readMore(filled, want, spread);
            read_ += more.bytes;
            filled += more.bytes;
            // The first NUL ends the text: nothing after it is read or handed out.
            fileEnded_ = more.nul || more.bytes < want || read_ == fileSize_;
        }
        const std::string_view text(buffer.data(), filled);
        const std::size_t cut = fileEnded_ ? filled : lastLineStart(text, scanFrom);
        if (cut == 0 && !fileEnded_ && filled > longestLine) {
            lineTooLong_ = fileEnded_ = true;
            carried_ = 0;
            return text;
        }
        if (cut > 0 || fileEnded_) {
            carriedFrom_ = cut;
            carried_ = filled - cut;
            return text.substr(0, cut);
        }
        if (filled == buffer.size())
            buffer.resize(2 * buffer.size());
    }
}

}  // namespace chartfile
