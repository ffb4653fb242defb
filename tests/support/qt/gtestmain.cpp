#include <gtest/gtest.h>

#include "tests/support/qt/offscreenapp.h"

// The main of widget tests: an application object first, then GoogleTest.
int main(int argc, char* argv[]) {
    OffscreenApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
