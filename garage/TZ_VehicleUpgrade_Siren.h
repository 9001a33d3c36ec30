#pragma once

#include "game/ISirenMarker.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace game {

// Marks one siren object of a car for its siren manager; while one shows, the race's horn plays the siren.
class TZ_VehicleUpgrade_Siren final : public platform::Component, public ISirenMarker {
  public:
    bool SirenOn() const override { return gameObject().activeInHierarchy(); }
};

}  // namespace game
