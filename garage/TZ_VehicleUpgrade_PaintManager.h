#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace game {

class TZ_VehicleUpgrade_Paint;

// Paints the whole car at once for the shop's colour button.
class TZ_VehicleUpgrade_PaintManager final : public platform::Behaviour {
  public:
    // Collects the paint components on this object and below, inactive ones included.
    void Initialize();
    // Collects them again and runs each one's shop paint (each saves).
    void Paint(platform::Color color);

    const std::vector<platform::Ref<TZ_VehicleUpgrade_Paint>>& paintList() const { return paints; }

  private:
    std::vector<platform::Ref<TZ_VehicleUpgrade_Paint>> paints;
};

}  // namespace game
