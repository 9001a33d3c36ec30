#pragma once

namespace game {

// Vibrates the device: the standard short vibration on Android, nothing elsewhere.
class VibrationManager {
  public:
    VibrationManager() = delete;

    // The intensity is not used: the device offers one standard vibration.
    static void Vibrate(float intensity);
};

}  // namespace game
