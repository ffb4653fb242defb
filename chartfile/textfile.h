#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "filedescriptor.h"

// Whole-file read and write of the chart data file as a list of single-byte text lines.
namespace chartfile {

using TextLines = std::vector<std::string>;

// Splits read text into lines: CR LF, a lone CR and a lone LF each end a line.
TextLines splitLines(std::string_view text);

// Writes every line followed by CR LF; throws EFCreateError or EWriteError.
void writeLines(const TextLines& lines, const std::string& fileName);

// Writes the text as it is, with the same safe replacement as writeLines.
void writeText(std::string_view text, const std::string& fileName);

// Opens an existing regular file for reading, shared with other readers only; throws EFOpenError.
FileDescriptor openForReading(const std::string& fileName);

// Reads up to size bytes from where the file stands, fewer only at its end; throws EFOpenError.
std::size_t readSome(const FileDescriptor& fd, char* out, std::size_t size,
                     const std::string& fileName);

// Reads the whole file and splits it into lines; throws EFOpenError.
TextLines readLines(const std::string& fileName);

}  // namespace chartfile
