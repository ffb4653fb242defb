// Files written by the writers people use, where the machine has them, read back exactly: each
// writer prints its values with enough digits for the double (repr), so the reading must give the
// same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chartfile/opendelimited.h"
#include "tests/support/columnrecorder.h"
#include "tests/support/tempdir.h"

namespace {

constexpr char kPython[] = "/usr/bin/python3";

// Runs a Python script that writes `file`; false when Python or its module is missing.
bool written(const std::string& script, const std::string& file) {
    const std::string command = std::string(kPython) + " -c '" + script + "' '" + file + "'";
    return std::system(command.c_str()) == 0;
}

// The values the scripts write: x = i, y1 = sin(i)/7, y2 = exp(i/3) with gaps, for i < 50.
constexpr char kValues[] =
    "import math,sys\n"
    "xs=[float(i) for i in range(50)]\n"
    "y1=[math.sin(i)/7 for i in range(50)]\n"
    "y2=[float(\"nan\") if i%7==3 else math.exp(i/3) for i in range(50)]\n";

void expectValues(const ColumnRecorder& sink) {
    ASSERT_EQ(sink.xs.size(), 50u);
    ASSERT_EQ(sink.ys.size(), 2u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sink.xs[i], i);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sink.ys[0][i]),
                  std::bit_cast<std::uint64_t>(std::sin(i) / 7))
            << "line " << i;
        if (i % 7 == 3) {
            EXPECT_TRUE(std::isnan(sink.ys[1][i])) << "line " << i;
        } else {
            EXPECT_EQ(sink.ys[1][i], std::exp(i / 3.0)) << "line " << i;
        }
    }
}

struct Writer {
    const char* name;
    const char* file;
    const char* script;
    std::vector<std::string> names;
};

const Writer kWriters[] = {
    {"numpy savetxt with a header",
     "scope.tsv",
     "import numpy\n"
     "numpy.savetxt(sys.argv[1], numpy.column_stack([xs,y1,y2]), fmt=\"%.17g\", "
     "delimiter=\"\\t\", header=\"time\\ty1\\ty2\")\n",
     {"y1", "y2"}},
    {"numpy savetxt, spaces, no header",
     "plain.dat",
     "import numpy\n"
     "numpy.savetxt(sys.argv[1], numpy.column_stack([xs,y1,y2]), fmt=\"%.17g\")\n",
     {"", ""}},
    {"pandas to_csv",
     "run.csv",
     "import pandas\n"
     "pandas.DataFrame({\"t\":xs,\"sin, scaled\":y1,\"exp\":y2}).to_csv(sys.argv[1], "
     "index=False)\n",
     {"sin, scaled", "exp"}},
    {"pandas to_csv, decimal comma",
     "sheet.csv",
     "import pandas\n"
     "pandas.DataFrame({\"t\":xs,\"a\":y1,\"b\":y2}).to_csv(sys.argv[1], index=False, sep=\";\", "
     "decimal=\",\", lineterminator=\"\\r\\n\")\n",
     {"a", "b"}},
    {"csv module, everything quoted",
     "module.csv",
     "import csv\n"
     "w=csv.writer(open(sys.argv[1],\"w\",newline=\"\"), quoting=csv.QUOTE_ALL)\n"
     "w.writerow([\"x\",\"y \\\"one\\\"\",\"y2\"])\n"
     "[w.writerow([repr(a),repr(b),\"\" if c!=c else repr(c)]) for a,b,c in zip(xs,y1,y2)]\n",
     {"y \"one\"", "y2"}},
};

}  // namespace

TEST(DelimitedWriters, ReadBackExactly) {
    const TempDir dir;
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string file = dir.file(w.file);
        if (!written(std::string(kValues) + w.script, file)) {
            std::printf("skipped: %s (no Python or module)\n", w.name);
            continue;
        }
        ColumnRecorder sink;
        ASSERT_TRUE(chartfile::openDelimited(file, sink));
        EXPECT_EQ(sink.names, w.names);
        expectValues(sink);
    }
}
