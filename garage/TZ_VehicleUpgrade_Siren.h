#pragma once

#include "platform/engine/Component.h"

namespace game {

// Marks one siren object of a car for its siren manager; while one shows, the race's horn plays the siren.
class TZ_VehicleUpgrade_Siren final : public platform::Component {};

}  // namespace game
