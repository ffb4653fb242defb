#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/errors.h"
#include "chartfile/loadchart.h"
#include "chartfile/numbertext/errors.h"
#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/textfile.h"
#include "fuzzcheck.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"

// Any file content loaded with either separator: only the errors of the load, and consistent
// columns afterwards.
namespace {

using fuzzcheck::check;

// A folder of this process's own, removed at exit, with the file the load reads.
class FileInTempFolder {
  public:
    std::string write(std::string_view bytes) const {
        const std::filesystem::path file = dir_.path() / "SaveChart.txt";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        check(out.good(), "cannot write the file to load");
        return file.string();
    }

  private:
    TempDir dir_;
};

enum class Outcome { Loaded, Stopped, NoLines, NotOpened };

// What a load left: how it ended, its message, and every column as the bits of its X and Y
// values.
struct Result {
    Outcome outcome = Outcome::Loaded;
    std::string message;
    std::vector<std::vector<std::uint64_t>> series;

    bool operator==(const Result&) const = default;
};

Outcome load(ColumnRecorder& sink, const std::string& file, char separator,
             const chartfile::LoadPieces& pieces, std::string& message) {
    try {
        chartfile::loadChart(sink, file, separator, pieces);
        return Outcome::Loaded;
    } catch (const chartfile::EConvertError& e) {
        message = e.what();
        return Outcome::Stopped;
    } catch (const chartfile::EOverflow& e) {
        message = e.what();
        return Outcome::Stopped;
    } catch (const chartfile::EStringListError& e) {
        message = e.what();
        check(message == "List index out of bounds (0)", "list error message", message);
        return Outcome::NoLines;
    } catch (const chartfile::EFOpenError& e) {
        message = e.what();
        return Outcome::NotOpened;
    }
}

std::vector<std::uint64_t> pointsOf(const ColumnRecorder& sink, std::size_t k) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < sink.ys[k].size(); ++i) {
        const double xy[] = {sink.xs[i], sink.ys[k][i]};
        std::uint64_t bits[2];
        std::memcpy(bits, xy, sizeof bits);
        out.insert(out.end(), {bits[0], bits[1]});
    }
    return out;
}

// One series per space after the X value of the first line.
int columnsOf(std::string_view firstLine) {
    int spaces = 0;
    for (const char c : firstLine)
        spaces += c == ' ';
    return spaces > 0 ? spaces - 1 : 0;
}

// A column per space after the first line's X value, cleared first and begun once; a load that
// stopped filled the columns up to the failing value, so their counts fall by at most one, from
// left to right.
void expectConsistent(const ColumnRecorder& sink, Outcome outcome, std::size_t lines, int columns) {
    check(sink.calls.front() == 'c', "the sink was not emptied first");
    if (outcome == Outcome::NoLines || outcome == Outcome::NotOpened) {
        check(sink.calls == "c", "columns begun by a load that read no lines");
        return;
    }
    check(sink.calls[1] == 'b' && sink.calls.find('b', 2) == std::string::npos,
          "columns not begun once");
    check(sink.ys.size() == static_cast<std::size_t>(columns),
          "column count differs from the first line's columns");
    check(sink.xs.size() <= lines, "more lines than the file has");
    check(outcome == Outcome::Stopped || sink.xs.size() == lines, "a load left lines out");
    std::size_t previous = sink.xs.size();
    for (const std::vector<double>& ys : sink.ys) {
        check(ys.size() <= previous && sink.xs.size() - ys.size() <= 1, "value counts out of step");
        check(outcome == Outcome::Stopped || ys.size() == lines, "a load left values out");
        previous = ys.size();
    }
}

// The file in one piece on one thread, lines read whole, and cut into windows and pieces of a few
// bytes, taken apart on several threads, lines of a few bytes on cut at spaces into parts: the
// cuts fall inside most lines, and must change nothing.
constexpr chartfile::LoadPieces kOnePiece{
    .pieceBytes = 1 << 20, .threads = 1, .splitBytes = std::size_t(1) << 40};
constexpr chartfile::LoadPieces kSmallPieces{.pieceBytes = 7, .windowBytes = 64, .threads = 3};

// Lines split from a length the input chooses on, in parts of that length.
chartfile::LoadPieces splitPieces(std::string_view text) {
    return {.pieceBytes = 5,
            .windowBytes = 256,
            .threads = 4,
            .splitBytes =
                1 + (text.empty() ? 0 : std::size_t(static_cast<unsigned char>(text.back())) % 40)};
}

Result loadAndCheck(const std::string& file, char separator, const chartfile::LoadPieces& pieces,
                    std::size_t lines, int columns) {
    ColumnRecorder sink;
    Result result;
    result.outcome = load(sink, file, separator, pieces, result.message);
    expectConsistent(sink, result.outcome, lines, columns);
    for (std::size_t k = 0; k < sink.ys.size(); ++k)
        result.series.push_back(pointsOf(sink, k));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FileInTempFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = folder.write(text);
    const auto lines = chartfile::splitLines(text);
    const int columns = lines.empty() ? 0 : columnsOf(lines[0]);
    for (const char separator : {'.', ','}) {
        const Result whole = loadAndCheck(file, separator, kOnePiece, lines.size(), columns);
        const Result cut = loadAndCheck(file, separator, kSmallPieces, lines.size(), columns);
        check(whole == cut, "small pieces changed the load", text);
        const Result split =
            loadAndCheck(file, separator, splitPieces(text), lines.size(), columns);
        check(whole == split, "lines split into parts changed the load", text);
    }
    return 0;
}
