/*
 * Checks which capture receives a logged line, how levels keep lines apart and when text is
 * formatted. Captures nest: while an inner one lives it takes the lines, and the outer one gets
 * none of them.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LogTest, InnermostCaptureTakesLinesAndOuterResumesAfterIt) {
    LogCapture outer;
    Log::Info("first");
    {
        LogCapture inner;
        Log::Warning("value {} of {}", 3, "x");
        Log::Error("broken");
        EXPECT_EQ(inner.Lines(LogLevel::Warning), std::vector<std::string>{"value 3 of x"});
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "rok"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "broken"));
    }
    // The inner capture has ended, so this line reaches outer again.
    Log::Info("second");
    EXPECT_EQ(outer.Lines(LogLevel::Info), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(outer.Count(LogLevel::Error), 0u);
}

TEST(LogTest, TextWithBracesIsWrittenVerbatim) {
    LogCapture capture;
    // A lone string_view is plain text, not a format, so its braces need no arguments.
    Log::Info(std::string_view("load failed ({0}): {1}"));
    EXPECT_EQ(capture.Lines(LogLevel::Info), std::vector<std::string>{"load failed ({0}): {1}"});
}

}  // namespace
}  // namespace platform
