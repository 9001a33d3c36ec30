/*
 * Calls the vibration helper on several simulated platforms and compares the device's vibration
 * counter before and after. Android must add exactly one per call at both intensities, and the
 * other listed platforms none.
 */
#include "game/VibrationManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace game {

namespace {

TEST(VibrationManagerTest, OneShortVibrationPerCallOnAndroidWhateverTheIntensityAndNoneElsewhere) {
    platform::Engine engine({});
    struct Case {
        platform::RuntimePlatform platform;
        std::size_t perCall;
    };
    const Case cases[] = {{platform::RuntimePlatform::Android, 1},
                          {platform::RuntimePlatform::LinuxPlayer, 0},
                          {platform::RuntimePlatform::IPhonePlayer, 0},
                          {platform::RuntimePlatform::WindowsPlayer, 0}};
    for (const Case& c : cases) {
        platform::Device::SetPlatform(c.platform);
        for (const float intensity : {0.5f, 1.0f}) {
            // The counter keeps growing over the passes, so the difference is checked and not the
            // total.
            const std::size_t before = platform::Device::VibrationCount();
            VibrationManager::Vibrate(intensity);
            EXPECT_EQ(platform::Device::VibrationCount() - before, c.perCall)
                << platform::ToString(c.platform) << " at " << intensity;
        }
    }
}

}  // namespace

}  // namespace game
