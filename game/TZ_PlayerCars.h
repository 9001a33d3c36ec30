#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace game {

// One catalogue entry; its position in the catalogue is the car index used everywhere.
struct Cars {
    std::string vehicleName;
    platform::Ref<platform::GameObject> playerCar;  // the drivable car model (a template)
    float maxSpeed = 200.0f;
    float maxHandling = 4.0f;
    float maxBraking = 4.0f;
    bool unlocked = false;
    int price = 25000;
    int realmoneyprice = 1;

    // The car model object's own name, which makes its "Owned" key; empty without a model.
    std::string ModelName() const;
};

// The car catalogue, the data asset "TZ_PlayerCars": {"cars": [{"vehicleName", "playerCar" (template
// name), "maxSpeed", "maxHandling", "maxBraking", "unlocked", "price", "realmoneyprice"}, ...]}.
class TZ_PlayerCars {
  public:
    // Loaded on first use and cached for the engine's life; null while the asset is missing.
    static const TZ_PlayerCars* Instance();

    std::vector<Cars> cars;
};

}  // namespace game
