#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/textfile/filedescriptor.h"

// Whole-file read and write of the chart data file as a list of single-byte text lines.
namespace chartfile {

using TextLines = std::vector<std::string>;

// Splits read text into lines: CR LF, a lone CR and a lone LF each end a line.
TextLines splitLines(std::string_view text);

// writeText of every line followed by CR LF.
void writeLines(const TextLines& lines, const std::string& fileName);

// Makes `text` the file's whole content; throws EFCreateError or EWriteError. A failed save leaves
// the previous file as it was: the text goes to a new file that then takes the name or, where the
// file is rewritten in place, only into room already claimed for all of it.
void writeText(std::string_view text, const std::string& fileName);

// A text handed out in order, one block at a time, as its blocks are made.
class TextBlocks {
  public:
    virtual ~TextBlocks() = default;
    // The next block; none once all have been given.
    virtual std::optional<std::string> next() = 0;
};

// writeText of the blocks' text, the same bytes and errors. Where the file is made or replaced,
// each block is written as soon as it is given; a rewrite in place takes them all first, as it
// claims the room for the whole text before it overwrites anything. Waiting for another program's
// lock asks `keepWaiting` at every pause; once it says no, the save ends with ECANCELED's message
// and leaves the file as it was.
void writeText(TextBlocks& text, const std::string& fileName,
               const std::function<bool()>& keepWaiting = {});

// Opens an existing regular file for reading, shared with other readers only; throws EFOpenError.
// Waiting for another program's lock ends early, with ECANCELED's message, once `stop` is asked.
FileDescriptor openForReading(const std::string& fileName, std::stop_token stop = {});

// Reads up to size bytes from where the file stands, fewer only at its end; throws EFOpenError.
std::size_t readSome(const FileDescriptor& fd, char* out, std::size_t size,
                     const std::string& fileName);

// The same from `offset` on, leaving where the file stands alone, so that parts of one file can be
// read side by side.
std::size_t readSomeAt(const FileDescriptor& fd, char* out, std::size_t size, std::size_t offset,
                       const std::string& fileName);

// Reads the whole file and splits it into lines; throws EFOpenError.
TextLines readLines(const std::string& fileName);

}  // namespace chartfile
