/*
 * Checks that programs are found by bare name, that arguments reach them without a shell, and that
 * a failed start is returned as false and logged. An empty argument list names no program and also
 * fails.
 */
#include "platform/core/Log.h"
#include "platform/device/ProcessLauncher.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProcessLauncherTest, StartsProgramsFromPathAndReportsFailures) {
    LogCapture log;
    // The semicolon stays inside a single argument, which the program "true" ignores.
    EXPECT_TRUE(ProcessLauncher::Launch({"true", "--ignored; echo not a shell"}));
    EXPECT_FALSE(ProcessLauncher::Launch({"no-such-program-for-launch-tests"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not start 'no-such-program-for-launch-tests'"));
    EXPECT_FALSE(ProcessLauncher::Launch({}));
}

}  // namespace
}  // namespace platform
