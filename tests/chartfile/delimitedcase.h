#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "chartfile/opendelimited.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"

// A row of Open's case tables: a file's bytes and what it reads as, or the message it fails with.
struct DelimitedCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> names;
    std::vector<double> xs;
    std::vector<std::vector<double>> ys;
    std::string error = {};  // the message, when the file fails
};

// Equal values, a NaN (a missing value) equal to a NaN.
inline bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

// Opens the case's bytes as "case.csv" in `dir`, whole and in pieces of a few bytes that put
// their edges everywhere, and checks that both read what the case says; `alsoCheck` looks at
// each read that works.
inline void expectCase(const TempDir& dir, const DelimitedCase& c,
                       const std::function<void(const chartfile::DelimitedRead&)>& alsoCheck = {}) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file("case.csv");
    writeBytes(file, c.bytes);
    for (const std::size_t pieceBytes : {std::size_t(0), std::size_t(3)}) {
        ColumnRecorder sink;
        if (!c.error.empty()) {
            try {
                chartfile::openDelimited(file, sink, {.pieceBytes = pieceBytes, .threads = 3});
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_EQ(e.what(), c.error);
            }
            EXPECT_GE(sink.count('c'), 1);
            EXPECT_TRUE(sink.xs.empty());
            continue;
        }
        const auto read =
            chartfile::openDelimited(file, sink, {.pieceBytes = pieceBytes, .threads = 3});
        ASSERT_TRUE(read);
        if (alsoCheck)
            alsoCheck(*read);
        EXPECT_EQ(sink.count('b'), 1);
        EXPECT_EQ(sink.names, c.names);
        EXPECT_TRUE(sameValues(sink.xs, c.xs));
        ASSERT_EQ(sink.ys.size(), c.ys.size());
        for (std::size_t k = 0; k < c.ys.size(); ++k)
            EXPECT_TRUE(sameValues(sink.ys[k], c.ys[k])) << "column " << k;
    }
}
