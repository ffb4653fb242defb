#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "chartfile/textfile/filetail.h"
#include "chartfile/textlayout.h"

// Reading a delimited text file (CSV and its kin) into columns, and on as it grows.
namespace chartfile {

class ColumnSink;
class LoadProgress;

// How a read cuts the file: windows of up to `windowBytes`, cut at line ends into pieces of about
// `pieceBytes` (0: enough pieces for the threads, within bounds), taken apart on up to `threads`
// threads (0: one per core). The result is the same for every choice.
struct ReadPieces {
    std::size_t pieceBytes = 0;
    // Two windows are held at a time, one taken apart while the next is read.
    std::size_t windowBytes = std::size_t(8) << 20;
    unsigned threads = 0;
};

// Where a read ended, for reading on from there.
struct DelimitedRead {
    TextLayout layout;
    FileStamp stamp;          // the file as it was read
    std::size_t endByte = 0;  // just past the last line end read
    std::size_t lines = 0;    // the file's lines before endByte
    std::size_t dataLines = 0;
    bool lastLineOpen = false;  // a last line with no line end was read too
};

// Reads the file into the sink: begin() with the names of its Y columns (the first column is X; a
// file of one column gives X = the data line's index from 0), then its values in file order, a
// missing value as NaN. Nothing when `progress` stopped it. Every failure (EFOpenError, ENotText,
// EBadField, EOutOfMemory) and a stop clear the sink.
std::optional<DelimitedRead> openDelimited(const std::string& fileName, ColumnSink& sink,
                                           const ReadPieces& pieces = {},
                                           LoadProgress* progress = nullptr);

enum class Growth {
    none,      // nothing new
    appended,  // complete lines were appended to the sink
    replaced,  // the file is another, or shorter, or its layout was still open: read it anew
};

// What a follower keeps from one read of a file's new lines to the next: the threads that take
// them apart, the buffer they are read into and the columns they are taken apart into, so that a
// step starts no thread and writes into memory it has written before. Made at the first read that
// needs them; what is read is the same with or without.
class AppendReading {
  public:
    AppendReading();
    ~AppendReading();
    AppendReading(AppendReading&&) noexcept;
    AppendReading& operator=(AppendReading&&) noexcept;
    // The threads and the memory go; the next read makes them anew.
    void release();

  private:
    friend Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read,
                               AppendReading& reading);
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// Appends the complete lines added to the file since `read` ended, reading only those, and moves
// `read` past them. A bad field throws EBadField and leaves the sink as it was. With `reading`,
// its threads and memory are used and kept for the next read.
Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read);
Growth readAppended(const std::string& fileName, ColumnSink& sink, DelimitedRead& read,
                    AppendReading& reading);

}  // namespace chartfile
