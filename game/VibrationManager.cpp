#include "game/VibrationManager.h"

#include "platform/device/Device.h"

namespace game {

void VibrationManager::Vibrate(float) {
    // The device service vibrates only on Android.
    platform::Device::Vibrate();
}

}  // namespace game
