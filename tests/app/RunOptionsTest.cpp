/*
 * Feeds argument lists to the command line parser and checks the options it returns, or the
 * refusal and its message. Parse returns an empty optional for a bad list and fills in the error
 * text; a request for help counts as a successful parse and is reported through the separate flag.
 * The accepted frame rates are checked against the parser's own constants, in the values as well
 * as in the help text.
 */
#include "app/RunOptions.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace app {
namespace {

TEST(RunOptionsTest, ParsesChoicesAndRejectsBadValues) {
    std::string error;
    bool help = false;
    const auto options = RunOptions::Parse({"--car",
                                            "2",
                                            "--mode",
                                            "time-attack",
                                            "--scene",
                                            "HighwayNight",
                                            "--max-seconds",
                                            "90.5",
                                            "--data-folder",
                                            "/tmp/x",
                                            "--engine-level",
                                            "5",
                                            "--speed-level",
                                            "0",
                                            "--autopilot-speed",
                                            "250",
                                            "--paint",
                                            "4",
                                            "--grant-coins",
                                            "1000"},
                                           error, help);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->car, 2);
    // The name time-attack stands for mode 2; a mode can also be given by its number, as the 3
    // further down.
    EXPECT_EQ(options->mode, 2);
    EXPECT_EQ(options->scene, "HighwayNight");
    // Exact comparison is fine here, since 90.5 has an exact binary form, as do the other
    // fractions compared in this test.
    EXPECT_EQ(options->maxSeconds, 90.5);
    EXPECT_EQ(options->dataFolder, "/tmp/x");
    EXPECT_EQ(options->engineLevel, 5);
    EXPECT_EQ(options->speedLevel, 0);
    EXPECT_EQ(options->autopilotSpeed, 250.0);
    EXPECT_FALSE(options->headless) << "a window where a display exists";
    EXPECT_TRUE(RunOptions::Parse({"--headless"}, error, help)->headless);
    EXPECT_TRUE(RunOptions::Parse({"--rewarded-videos"}, error, help)->rewardedVideos);
    EXPECT_EQ(options->paint, 4);
    EXPECT_EQ(options->grantCoins, 1000);
    EXPECT_EQ(RunOptions::Parse({"--mode", "3"}, error, help)->mode, 3);
    const auto trip = RunOptions::Parse({"--background-trip", "12.5:30"}, error, help);
    // Two layers are checked: that the list was accepted, and that the trip, which is optional
    // itself, was set.
    ASSERT_TRUE(trip && trip->backgroundTrip) << error;
    // The text before the colon is the moment the trip starts, the text after it how long it
    // lasts: 12.5:30 leaves at 12.5 seconds and stays away for 30.
    EXPECT_EQ(trip->backgroundTrip->atSeconds, 12.5);
    EXPECT_EQ(trip->backgroundTrip->awaySeconds, 30.0);
    EXPECT_FALSE(RunOptions::Parse({}, error, help)->backgroundTrip);
    EXPECT_FALSE(RunOptions::Parse({}, error, help)->acceptConsent) << "the runner declines by default";
    EXPECT_TRUE(RunOptions::Parse({"--consent", "accept"}, error, help)->acceptConsent);
    EXPECT_FALSE(RunOptions::Parse({"--consent", "decline"}, error, help)->acceptConsent);
    EXPECT_EQ(options->seed, std::nullopt) << "drawn from the clock unless given";
    // This is 2^64 - 1, the largest unsigned 64-bit number. The list below has the number after
    // it, which must be refused and not wrap round to 0.
    EXPECT_EQ(RunOptions::Parse({"--seed", "18446744073709551615"}, error, help)->seed,
              18446744073709551615ull);

    // Besides plain words and values just past a bound, such as 1000.5 and 0.0009 for the frame
    // rate, the list holds inputs that slip through simple checks. 1e999 is too large for a
    // double, and nan compares false with both bounds, so a test for "too small or too large"
    // alone would let it pass. 12ab begins with a valid number, 99999999999 does not fit a 32-bit
    // int, and Accept differs from the valid word only in its capital. An option at the end of the
    // list lacks its value.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--car", "-1"},
                                               {"--car", "two"},
                                               {"--mode", "4"},
                                               {"--mode", "sideways"},
                                               {"--max-seconds", "0"},
                                               {"--fps", "1e999"},
                                               {"--fps", "0"},
                                               {"--fps", "1e6"},
                                               {"--fps", "1000.5"},
                                               {"--fps", "0.0009"},
                                               {"--fps", "nan"},
                                               {"--fps"},
                                               {"--engine-level", "6"},
                                               {"--speed-level", "-1"},
                                               {"--autopilot-speed", "0"},
                                               {"--background-trip", "10"},
                                               {"--background-trip", "10:0"},
                                               {"--background-trip", "-1:5"},
                                               {"--background-trip", "10:nan"},
                                               {"--background-trip", "10:5:5"},
                                               {"--background-trip", ":5"},
                                               {"--paint", "6"},
                                               {"--paint", "red"},
                                               {"--grant-coins", "-5"},
                                               {"--grant-coins", "99999999999"},
                                               {"--data-folder", ""},
                                               {"--consent", "yes"},
                                               {"--consent", "Accept"},
                                               {"--consent"},
                                               {"--seed", "-1"},
                                               {"--seed", "12ab"},
                                               {"--seed", "18446744073709551616"},
                                               {"--unknown", "1"}}) {
        // Cleared each time, so that a message left by the entry before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(RunOptions::Parse(bad, error, help)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(RunOptions::Parse({"--help"}, error, help));
    EXPECT_TRUE(help);
}

// The frame rate is bounded at both ends, and the help says where.
TEST(RunOptionsTest, TheFrameRateIsAcceptedWithinItsBoundsAsTheHelpStatesThem) {
    std::string error;
    bool help = false;
    // Both bounds are themselves valid rates, so they are tried along with two values between
    // them.
    for (const double fps : {RunOptions::kSlowestFrameRate, 0.2, 60.0, RunOptions::kFastestFrameRate}) {
        // Formatting a double with {} gives the shortest text that reads back as the same number,
        // so the comparison below can be exact.
        const auto options = RunOptions::Parse({"--fps", fmt::format("{}", fps)}, error, help);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->framesPerSecond, fps);
    }
    EXPECT_FALSE(RunOptions::Parse({"--fps", "1e6"}, error, help));
    // The message quotes the value as it was typed, 1e6, not as the number it was read as. The
    // bounds are written out here, so a change to the constants shows up in this line.
    EXPECT_EQ(error, "--fps needs a frame rate from 0.001 to 1000, not '1e6'");
    // The expected phrase is built from the constants, which ties the help to the bounds that the
    // parser applies.
    EXPECT_NE(
        RunOptions::Usage().find(fmt::format("frames per second, from {} to {}",
                                             RunOptions::kSlowestFrameRate, RunOptions::kFastestFrameRate)),
        std::string::npos)
        << RunOptions::Usage();
}

}  // namespace
}  // namespace app
