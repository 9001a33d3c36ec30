#pragma once

namespace game {

// The race's rules on every car of the vehicle platform: heading-hold steering for the player's input,
// full throttle below 35 km/h while a race session exists, and the device vibration while the exhaust
// flame shows. Installed once per engine, before cars drive.
class VehicleRules {
  public:
    VehicleRules() = delete;

    static void Install();

    static constexpr float kMinimumSpeed = 35.0f;           // km/h
    static constexpr float kFullSteerHeadingError = 15.0f;  // degrees
};

}  // namespace game
