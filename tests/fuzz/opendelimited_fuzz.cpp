/*
 * Writes the input to a file, opens it twice with different piece sizes and thread counts, and
 * aborts unless both runs give equal Results. Each open fills a fresh Sink, which checks the shape
 * of every call while recording it. Either of the two expected errors becomes a message that is
 * compared as well; another exception leaves the target uncaught.
 */
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chartfile/columnsink.h"
#include "chartfile/delimitederrors.h"
#include "chartfile/opendelimited.h"
#include "fuzzcheck.h"
#include "tests/support/tempdir.h"

// Any file content opened as a delimited text: only the reader's own errors, columns in step, and
// the same result whether the file is read in one piece or cut into windows and pieces of a few
// bytes on several threads.
namespace {

using fuzzcheck::check;

// Values are kept as bit patterns, so a NaN equals itself and 0.0 differs from -0.0, neither of
// which comparing doubles would give.
struct Sink : chartfile::ColumnSink {
    std::vector<std::string> names;
    std::vector<std::uint64_t> xs;
    std::vector<std::vector<std::uint64_t>> ys;
    // Sets the column count that each append is held to; X values are dropped by clear alone.
    void begin(std::size_t columns, std::span<const std::string> n) override {
        check(n.empty() || n.size() == columns, "names for some columns only");
        names.assign(n.begin(), n.end());
        ys.assign(columns, {});
    }
    void reserve(std::size_t) override {}
    void append(std::span<const double> x, const chartfile::ColumnValues& y) override {
        check(y.size() == ys.size(), "appended columns differ from the begun ones");
        for (const double v : x)
            xs.push_back(std::bit_cast<std::uint64_t>(v));
        for (std::size_t k = 0; k < y.size(); ++k) {
            // Three X values, for example, need exactly three values in each column of the same
            // call.
            check(y[k].size() == x.size(), "a column out of step with X");
            for (const double v : y[k])
                ys[k].push_back(std::bit_cast<std::uint64_t>(v));
        }
    }
    void clear() override {
        names.clear();
        xs.clear();
        ys.clear();
    }
    // Compares the recorded members only, and Result's defaulted comparison relies on it.
    bool operator==(const Sink& other) const {
        return names == other.names && xs == other.xs && ys == other.ys;
    }
};

struct Result {
    Sink sink;
    std::string message;
    bool operator==(const Result&) const = default;
};

Result open(const std::string& file, const chartfile::ReadPieces& pieces) {
    Result r;
    try {
        check(chartfile::openDelimited(file, r.sink, pieces).has_value(), "an open stopped");
    } catch (const chartfile::EBadField& e) {
        r.message = e.what();
        // Only the values must be gone; names and columns already begun may remain, and are still
        // compared between the runs.
        check(r.sink.xs.empty(), "a bad field left values");
    } catch (const chartfile::ENotText& e) {
        r.message = e.what();
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempDir dir;
    const std::string file = (dir.path() / "data.csv").string();
    {
        // The inner scope closes the stream, so the bytes are written out before the first open
        // reads them; trunc drops a longer earlier input.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Result whole = open(file, {.pieceBytes = 1 << 20, .threads = 1});
    const Result cut = open(file, {.pieceBytes = 5, .windowBytes = 64, .threads = 3});
    check(whole == cut, "small pieces changed the result",
          std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
