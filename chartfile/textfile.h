#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whole-file read and write of the chart data file as a list of single-byte text lines.
namespace chartfile {

using TextLines = std::vector<std::string>;

// Splits read text into lines: CR LF, a lone CR and a lone LF each end a line.
TextLines splitLines(std::string_view text);

// Writes every line followed by CR LF; throws EFCreateError or EWriteError.
void writeLines(const TextLines& lines, const std::string& fileName);

// Reads the whole file and splits it into lines; throws EFOpenError.
TextLines readLines(const std::string& fileName);

}  // namespace chartfile
