#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace platform {
class CarController;
}

namespace game {

// Fits the car's wheels from the wheel catalogue: a freshly drawn one one physics step after every
// initialisation, or the shop's choice. The last fitted index is stored under
// CarKeyPrefix + "SelectedWheel".
class TZ_VehicleUpgrade_WheelManager final : public platform::Behaviour {
  public:
    TZ_VehicleUpgrade_WheelManager();
    TZ_VehicleUpgrade_WheelManager(const TZ_VehicleUpgrade_WheelManager&) = default;

    // Finds the car and starts the delayed random pick.
    void Initialize();
    // Stores `index`, then fits catalogue wheel `index` taking over its radius; an index outside the
    // catalogue is logged and fits nothing.
    void UpdateWheel(int index);
    // Waits for the next physics step, then fits a catalogue wheel drawn at random.
    platform::Routine SetRandomWheel();

  private:
    platform::Ref<platform::CarController> carController;
};

}  // namespace game
