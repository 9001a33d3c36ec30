/*
 * Checks what a device call does on the platform currently set, and which links are handed to the
 * system. The fixture replaces the opener with one that records the argument list, so no browser
 * starts and a test can compare the exact arguments. Refused links show up as an empty record plus
 * a warning in the captured log.
 */
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class DeviceTest : public ::testing::Test {
  protected:
    // The body runs after the members are built, so the engine already exists when the opener is
    // set. Returning true stands for a successful start.
    DeviceTest() {
        Device::SetOpener([this](const std::vector<std::string>& arguments) {
            launches.push_back(arguments);
            return true;
        });
    }

    // Declared before the engine, so it also captures lines logged while the engine is built or
    // torn down.
    LogCapture log;
    Engine engine{Engine::Options{}};
    std::vector<std::vector<std::string>> launches;
};

TEST_F(DeviceTest, StartsOnTheBuildPlatform) {
    EXPECT_EQ(Device::Platform(), BuildPlatform());
    EXPECT_EQ(ToString(Device::Platform()), "LinuxPlayer");
}

TEST_F(DeviceTest, VibratesOnlyOnAndroid) {
    struct Case {
        RuntimePlatform platform;
        std::size_t expected;
    };
    const std::vector<Case> cases{{RuntimePlatform::Android, 2},
                                  {RuntimePlatform::IPhonePlayer, 0},
                                  {RuntimePlatform::LinuxPlayer, 0},
                                  {RuntimePlatform::WindowsPlayer, 0}};
    // VibrationCount is never reset between cases, so the running total is compared. Android comes
    // first and brings it to 2; the other platforms must leave it there.
    std::size_t total = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(ToString(test.platform));
        Device::SetPlatform(test.platform);
        Device::Vibrate();
        Device::Vibrate();
        total += test.expected;
        EXPECT_EQ(Device::VibrationCount(), total);
    }
}

TEST_F(DeviceTest, OpensOnlyHttpAndHttpsLinksAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme is matched without regard to case, and something must follow the slashes. Spaces
    // and line breaks are refused, while characters such as & and $ pass through unchanged.
    const std::vector<Case> cases{
        {"https://example.org/privacy?a=1&b=$(id);x", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm -rf", false},
        {"", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.url);
        // Both records are emptied so that a launch or warning from the previous case cannot
        // satisfy this one.
        launches.clear();
        log.Clear();
        EXPECT_EQ(Device::OpenURL(test.url), test.opened);
        if (test.opened) {
            EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"xdg-open", test.url}}));
        } else {
            EXPECT_TRUE(launches.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https links are opened"));
        }
    }
}

TEST_F(DeviceTest, OpenerFailureIsReported) {
    // This opener replaces the fixture's; its false must come back as the result of OpenURL.
    Device::SetOpener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(Device::OpenURL("https://example.org"));
}

}  // namespace
}  // namespace platform
