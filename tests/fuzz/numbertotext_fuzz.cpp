#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "chartfile/numbertext/numbertext.h"
#include "fuzzcheck.h"

// Any 8-byte bit pattern as a double, written with either separator: the text has the file's
// shape and a finite value reads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    for (const char separator : {'.', ','}) {
        if (std::isfinite(value)) {
            fuzzcheck::expectReadsBack(value, separator);
            continue;
        }
        const std::string text = chartfile::numberToText(value, separator);
        const char* want = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        fuzzcheck::check(text == want, "text of a NaN or an infinity", text);
    }
    return 0;
}
