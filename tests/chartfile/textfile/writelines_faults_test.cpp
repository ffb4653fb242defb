#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "chartfile/textfile/errors.h"
#include "chartfile/textfile/textfile.h"
#include "tests/chartfile/textfile/syscallfaults.h"
#include "tests/support/tempdir.h"

// A save cut short at each of its system calls in turn: by an error, by a short write followed by
// an error, by a signal (EINTR), or by the process ending there.
namespace {

using chartfile::TextLines;
using syscallfaults::Fault;
using syscallfaults::Plan;

std::string joined(const TextLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Line lengths that differ from the old text's, so that a stray byte of either shows.
TextLines newLines(std::size_t count) {
    TextLines lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(std::string(20 + i % 37, static_cast<char>('a' + i % 26)) + " ");
    return lines;
}

std::string oldText(std::size_t size) {
    std::string text(size, 'o');
    for (std::size_t i = 40; i < size; i += 41)
        text[i] = '\n';
    return text;
}

// A save run under `plan`: its error message, "" for none; `counted`, the calls the plan saw.
std::string runUnder(const Plan& plan, const std::function<void()>& save, int* counted) {
    std::string error;
    syscallfaults::arm(plan);
    try {
        save();
    } catch (const chartfile::EWriteError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("wrong kind of error: ") + e.what();
    }
    const int n = syscallfaults::disarm();
    if (counted)
        *counted = n;
    return error;
}

// The save of whole lines under `plan`.
std::string saveUnder(const Plan& plan, const TextLines& lines, const std::string& path,
                      int* counted = nullptr) {
    return runUnder(
        plan, [&] { chartfile::writeLines(lines, path); }, counted);
}

struct InPlaceCase {
    const char* name;
    std::size_t oldSize;
    std::size_t newLines;
    bool noFallocate;  // room claimed by writing zeros, as on a file system without fallocate
    Fault fault;
    int error;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceFaults : public ::testing::TestWithParam<InPlaceCase> {};

}  // namespace

// A file with a second name is rewritten where it stands; whichever write or sync fails, both
// names keep the old text, byte for byte and at its old length, and no other file appears.
TEST_P(InPlaceFaults, EachWriteAndSyncFailingInTurnLeavesTheOldText) {
    const InPlaceCase c = GetParam();
    const TextLines lines = newLines(c.newLines);
    const std::string old = oldText(c.oldSize);
    const auto arrange = [&](const TempDir& dir) {
        writeBytes(dir.file("SaveChart.txt"), old);
        std::filesystem::create_hard_link(dir.file("SaveChart.txt"), dir.file("other name"));
        return dir.file("SaveChart.txt");
    };
    int calls = 0;
    {
        TempDir dir;
        const std::string path = arrange(dir);
        Plan plan;
        plan.noFallocate = c.noFallocate;
        ASSERT_EQ(saveUnder(plan, lines, path, &calls), "");
        ASSERT_EQ(readBytes(dir.file("other name")), joined(lines));
        // The claim, the write, the cut and the sync at least.
        ASSERT_GE(calls, 4);
    }
    for (int at = 1; at <= calls; ++at) {
        TempDir dir;
        const std::string path = arrange(dir);
        Plan plan;
        plan.at = at;
        plan.fault = c.fault;
        plan.error = c.error;
        plan.noFallocate = c.noFallocate;
        EXPECT_EQ(saveUnder(plan, lines, path), "Stream write error") << "call " << at;
        for (const char* name : {"SaveChart.txt", "other name"}) {
            const std::string now = readBytes(dir.file(name));
            EXPECT_EQ(now.size(), old.size()) << name << ", call " << at;
            EXPECT_TRUE(now == old) << name << " lost the old text at call " << at;
        }
        EXPECT_EQ(dir.names(), (std::set<std::string>{"SaveChart.txt", "other name"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceFaults,
    ::testing::Values(
        InPlaceCase{"LongerNewTextEIO", 3692, 300, false, Fault::error, EIO},
        InPlaceCase{"LongerNewTextENOSPC", 3692, 300, false, Fault::error, ENOSPC},
        InPlaceCase{"LongerNewTextShortWrite", 3692, 300, false, Fault::shortWrite, EIO},
        InPlaceCase{"ShorterNewTextEIO", 17100, 20, false, Fault::error, EIO},
        InPlaceCase{"ShorterNewTextShortWrite", 17100, 20, false, Fault::shortWrite, ENOSPC},
        InPlaceCase{"NoFallocateEIO", 3692, 300, true, Fault::error, EIO},
        InPlaceCase{"NoFallocateShortWrite", 3692, 300, true, Fault::shortWrite, ENOSPC}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// A signal during any call of a save is no failure: the call is made again and the save completes,
// whichever way it goes.
TEST(SaveFaults, ASignalDuringAnyCallIsRetried) {
    const TextLines lines = newLines(300);
    const struct {
        const char* name;
        bool oldFile;
        bool hardLink;
        bool noFallocate;
    } cases[] = {
        {"new file", false, false, false},
        {"replacing", true, false, false},
        {"in place", true, true, false},
        {"in place without fallocate", true, true, true},
    };
    for (const auto& c : cases) {
        const auto arrange = [&](const TempDir& dir) {
            if (c.oldFile)
                writeBytes(dir.file("SaveChart.txt"), oldText(3692));
            if (c.hardLink)
                std::filesystem::create_hard_link(dir.file("SaveChart.txt"),
                                                  dir.file("other name"));
            return dir.names();
        };
        int calls = 0;
        {
            TempDir dir;
            arrange(dir);
            Plan plan;
            plan.calls = syscallfaults::everyStep;
            plan.noFallocate = c.noFallocate;
            ASSERT_EQ(saveUnder(plan, lines, dir.file("SaveChart.txt"), &calls), "") << c.name;
        }
        ASSERT_GE(calls, 2) << c.name;
        for (int at = 1; at <= calls; ++at) {
            TempDir dir;
            std::set<std::string> names = arrange(dir);
            names.insert("SaveChart.txt");
            Plan plan;
            plan.calls = syscallfaults::everyStep;
            plan.at = at;
            plan.error = EINTR;
            plan.noFallocate = c.noFallocate;
            EXPECT_EQ(saveUnder(plan, lines, dir.file("SaveChart.txt")), "")
                << c.name << ", call " << at;
            EXPECT_TRUE(readBytes(dir.file("SaveChart.txt")) == joined(lines))
                << c.name << ", call " << at;
            EXPECT_EQ(dir.names(), names) << c.name << ", call " << at;
        }
    }
}

// A save that replaces the file, ended at each of its steps as if killed: the file holds the old
// text or the new one, never anything else, and the next save removes the temporary file the
// killed one may have left behind.
TEST(SaveFaults, AKilledSaveLeavesOldOrNewTextAndTheNextSaveItsTemporary) {
    const std::string old = oldText(3692);
    const TextLines lines = newLines(300), later = newLines(7);
    int calls = 0;
    {
        TempDir dir;
        writeBytes(dir.file("SaveChart.txt"), old);
        Plan plan;
        plan.calls = syscallfaults::everyStep;
        ASSERT_EQ(saveUnder(plan, lines, dir.file("SaveChart.txt"), &calls), "");
    }
    int strays = 0;
    for (int at = 1; at <= calls; ++at) {
        TempDir dir;
        const std::string path = dir.file("SaveChart.txt");
        writeBytes(path, old);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            Plan plan;
            plan.calls = syscallfaults::everyStep;
            plan.at = at;
            plan.fault = Fault::exit;
            saveUnder(plan, lines, path);
            ::_exit(1);  // not killed: the count was off
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "step " << at;
        const std::string now = readBytes(path);
        EXPECT_TRUE(now == old || now == joined(lines)) << "step " << at;
        strays += dir.names().size() > 1;

        chartfile::writeLines(later, path);
        EXPECT_EQ(readBytes(path), joined(later)) << "step " << at;
        EXPECT_EQ(dir.names(), std::set<std::string>{"SaveChart.txt"}) << "step " << at;
    }
    // Killed between naming the temporary file and the rename.
    EXPECT_GE(strays, 1);
}

namespace {

// The text of `lines` in blocks of up to `perBlock` lines, handed out in order; throws at block
// `failAt` when set, as a formatter that runs out of memory would.
class LineBlocks final : public chartfile::TextBlocks {
  public:
    LineBlocks(const TextLines& lines, std::size_t perBlock, std::size_t failAt = SIZE_MAX)
        : lines_(lines), perBlock_(perBlock), failAt_(failAt) {}
    std::optional<std::string> next() override {
        if (from_ >= lines_.size())
            return std::nullopt;
        if (given_++ == failAt_)
            throw std::bad_alloc();
        std::string block;
        for (const std::size_t to = std::min(lines_.size(), from_ + perBlock_); from_ < to; ++from_)
            block += lines_[from_] + "\r\n";
        return block;
    }

  private:
    const TextLines& lines_;
    std::size_t perBlock_, failAt_;
    std::size_t from_ = 0, given_ = 0;
};

std::string saveBlocksUnder(const Plan& plan, chartfile::TextBlocks& blocks,
                            const std::string& path, int* counted = nullptr) {
    return runUnder(
        plan, [&] { chartfile::writeText(blocks, path); }, counted);
}

struct StreamCase {
    const char* name;
    bool oldFile;
    bool hardLink;
};

constexpr StreamCase streamCases[] = {
    {"new file", false, false},
    {"replacing", true, false},
    {"in place", true, true},
};

}  // namespace

// Text given block by block lands as the same bytes as the whole text, in every way of saving,
// and again on a second save over the first.
TEST(StreamedSave, WritesTheSameBytesAsTheWholeText) {
    const TextLines lines = newLines(300);
    for (const StreamCase& c : streamCases) {
        for (const std::size_t perBlock : {1, 7, 300, 1000}) {
            TempDir dir;
            const std::string path = dir.file("SaveChart.txt");
            if (c.oldFile)
                writeBytes(path, oldText(3692));
            if (c.hardLink)
                std::filesystem::create_hard_link(path, dir.file("other name"));
            LineBlocks blocks(lines, perBlock);
            ASSERT_EQ(saveBlocksUnder(Plan{}, blocks, path), "") << c.name << ", " << perBlock;
            EXPECT_TRUE(readBytes(path) == joined(lines)) << c.name << ", " << perBlock;
            if (c.hardLink) {
                EXPECT_TRUE(readBytes(dir.file("other name")) == joined(lines)) << c.name;
            }
            const TextLines shorter = newLines(3);
            LineBlocks again(shorter, perBlock);
            ASSERT_EQ(saveBlocksUnder(Plan{}, again, path), "") << c.name << ", " << perBlock;
            EXPECT_TRUE(readBytes(path) == joined(shorter)) << c.name << ", " << perBlock;
        }
    }
    TempDir dir;
    const TextLines none;
    LineBlocks empty(none, 5);
    ASSERT_EQ(saveBlocksUnder(Plan{}, empty, dir.file("SaveChart.txt")), "");
    EXPECT_EQ(readBytes(dir.file("SaveChart.txt")), "");
}

// Whichever call of a streamed save fails, or should the source itself fail part-way, the save
// fails as the whole text's does: the same message, the old text (or no file) left, no other file.
TEST(StreamedSave, FailsAsTheWholeTextDoes) {
    const TextLines lines = newLines(300);
    const std::string old = oldText(3692);
    for (const StreamCase& c : streamCases) {
        const auto arrange = [&](const TempDir& dir) {
            if (c.oldFile)
                writeBytes(dir.file("SaveChart.txt"), old);
            if (c.hardLink)
                std::filesystem::create_hard_link(dir.file("SaveChart.txt"),
                                                  dir.file("other name"));
            return dir.names();
        };
        const auto leftAsItWas = [&](const TempDir& dir, const std::set<std::string>& names) {
            if (c.oldFile)
                return readBytes(dir.file("SaveChart.txt")) == old && dir.names() == names;
            return dir.names().empty();
        };
        int calls = 0;
        {
            TempDir dir;
            arrange(dir);
            LineBlocks blocks(lines, 16);
            Plan plan;
            plan.calls = syscallfaults::everyStep;
            ASSERT_EQ(saveBlocksUnder(plan, blocks, dir.file("SaveChart.txt"), &calls), "");
        }
        for (int at = 1; at <= calls; ++at) {
            for (const Fault fault : {Fault::error, Fault::shortWrite}) {
                Plan plan;
                plan.calls = syscallfaults::everyStep;
                plan.at = at;
                plan.fault = fault;
                TempDir whole, streamed;
                const std::set<std::string> names = arrange(whole);
                arrange(streamed);
                const std::string wholeError = saveUnder(plan, lines, whole.file("SaveChart.txt"));
                LineBlocks blocks(lines, 16);
                const std::string streamedError =
                    saveBlocksUnder(plan, blocks, streamed.file("SaveChart.txt"));
                // The whole text makes fewer calls, so it may get past the one that fails here.
                if (wholeError.empty()) {
                    EXPECT_TRUE(streamedError.empty() || streamedError == "Stream write error")
                        << c.name << ", call " << at << ": " << streamedError;
                } else {
                    EXPECT_EQ(streamedError, wholeError) << c.name << ", call " << at;
                }
                if (!streamedError.empty()) {
                    EXPECT_TRUE(leftAsItWas(streamed, names)) << c.name << ", call " << at;
                } else {
                    EXPECT_TRUE(readBytes(streamed.file("SaveChart.txt")) == joined(lines))
                        << c.name << ", call " << at;
                }
            }
        }
        for (const std::size_t failAt : {0, 1, 18}) {
            TempDir dir;
            const std::set<std::string> names = arrange(dir);
            LineBlocks blocks(lines, 16, failAt);
            EXPECT_EQ(saveBlocksUnder(Plan{}, blocks, dir.file("SaveChart.txt")),
                      "wrong kind of error: std::bad_alloc")
                << c.name << ", block " << failAt;
            EXPECT_TRUE(leftAsItWas(dir, names)) << c.name << ", block " << failAt;
        }
    }
}
