#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "chartfile/textfile/filedescriptor.h"
#include "chartfile/textfile/pagebuffer.h"

namespace chartfile {

// Reads a file front to back in windows of whole lines, so that a big file is never held whole.
class TextWindows {
  public:
    // Opens the file as the whole-file read does; throws EFOpenError.
    TextWindows(const std::string& fileName, std::size_t windowBytes);

    // The next window: it starts at a line start and ends just past a whole line end, or at the end
    // of the text (the end of the file, or just past its first NUL); a line longer than a window
    // makes the window grow. Empty once the text is read. Valid until the next call.
    std::string_view next();

    // The file's size when it was opened.
    std::size_t fileSize() const { return fileSize_; }

  private:
    std::string fileName_;
    FileDescriptor fd_;
    std::size_t fileSize_ = 0;
    std::size_t windowBytes_ = 0;
    PageBuffer buffer_;
    // Bytes from the end of the last window on, read but not yet handed out.
    std::size_t carried_ = 0, carriedFrom_ = 0;
    bool fileEnded_ = false;
};

}  // namespace chartfile
