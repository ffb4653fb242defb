#include "chartfile/textfile/textwindows.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

#include <sys/stat.h>

#include "chartfile/textfile/textfile.h"

namespace chartfile {

namespace {

// Just past the last line end whose whole extent lies in the text (a CR at the very end may still
// be followed by an LF), or 0 when there is none.
std::size_t lastLineStart(std::string_view text) {
    for (std::size_t i = text.size(); i > 0; --i) {
        const char c = text[i - 1];
        if (c == '\n' || (c == '\r' && i < text.size()))
            return i;
    }
    return 0;
}

}  // namespace

TextWindows::TextWindows(const std::string& fileName, std::size_t windowBytes)
    : fileName_(fileName), fd_(openForReading(fileName)) {
    // A small file needs no whole window; one byte more sees its end in the first read.
    struct stat st {};
    if (::fstat(fd_.get(), &st) == 0 && st.st_size >= 0)
        fileSize_ = static_cast<std::size_t>(st.st_size);
    windowBytes = std::min(windowBytes, fileSize_ + 1);
    buffer_.resize(std::max<std::size_t>(windowBytes, 1));
}

std::string_view TextWindows::next() {
    std::memmove(buffer_.data(), buffer_.data() + carriedFrom_, carried_);
    std::size_t filled = carried_;
    for (;;) {
        if (!fileEnded_) {
            const std::size_t n =
                readSome(fd_, buffer_.data() + filled, buffer_.size() - filled, fileName_);
            filled += n;
            fileEnded_ = filled < buffer_.size();
        }
        const std::string_view text(buffer_.data(), filled);
        const std::size_t cut = fileEnded_ ? filled : lastLineStart(text);
        if (cut > 0 || fileEnded_) {
            carriedFrom_ = cut;
            carried_ = filled - cut;
            return text.substr(0, cut);
        }
        buffer_.resize(buffer_.size() * 2);
    }
}

}  // namespace chartfile
