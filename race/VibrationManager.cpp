#include "race/VibrationManager.h"

#include "platform/device/Device.h"

void VibrationManager::Vibrate(float) {
    // The device service vibrates only on Android.
    platform::Device::Vibrate();
}
