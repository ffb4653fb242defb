#include <gtest/gtest.h>

#include "app/errorbox.h"

namespace {

struct TextCase {
    std::string message;
    std::string text;
};

TEST(ErrorBoxText, FullStopOnlyAfterBytesAboveIt) {
    const TextCase cases[] = {
        {"Stream write error", "Stream write error."},                     // a letter
        {"Cannot open file 42", "Cannot open file 42."},                   // a digit
        {"List index out of bounds (0)", "List index out of bounds (0)"},  // ")" is below "."
        {"Floating point overflow.", "Floating point overflow."},          // "." itself
        {"minus -", "minus -"},                                            // "-" is below "."
        {"ends in /", "ends in /."},                                       // "/" is just above
        {"ends in a space ", "ends in a space "},
        {"caf\xc3\xa9", "caf\xc3\xa9."},  // a byte above 0x7F, read unsigned
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorBoxText(c.message), c.text) << "message: \"" << c.message << '"';
    }
}

}  // namespace
