#pragma once

#include "platform/engine/Component.h"

namespace game {

// Marks one neon light object of a car for its neon manager.
class TZ_VehicleUpgrade_Neon final : public platform::Component {};

}  // namespace game
