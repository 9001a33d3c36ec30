#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class CarController;
}

namespace game {

// Nitro, a one-off purchase: owned once the key CarKeyPrefix + "NOS" exists, never removed again.
class TZ_VehicleUpgrade_NOS final : public platform::Behaviour {
  public:
    // Loads the owned state and switches the car's nitro to it.
    void Initialize();
    // Switches the car's nitro to the owned state and, when owned, stores it; nothing without a controller.
    void UpdateStats();

    bool nosState = false;

  private:
    platform::Ref<platform::CarController> _carController;
};

}  // namespace game
