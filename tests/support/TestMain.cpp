#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary starts here. A test must read the same on every machine, so the process drops the
// machine's locale and time zone before any engine reads them: each new engine's device starts with
// the invariant culture and UTC, and a test that needs another culture or zone sets it itself.
int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("TZ", "UTC0", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
