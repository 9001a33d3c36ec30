#include "game/TZ_PlayerCars.h"

#include "platform/engine/JsonRead.h"
#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace game {

std::string Cars::ModelName() const {
    return playerCar ? playerCar->name() : std::string();
}

const TZ_PlayerCars* TZ_PlayerCars::Instance() {
    auto& cached = platform::EngineStatic<std::unique_ptr<TZ_PlayerCars>>();
    if (cached) return cached.get();
    constexpr std::string_view kAsset = "TZ_PlayerCars";
    const nlohmann::json* asset = platform::Assets().LoadData(kAsset);
    if (asset == nullptr || !asset->is_object()) return nullptr;
    auto catalogue = std::make_unique<TZ_PlayerCars>();
    const auto entries = asset->find("cars");
    if (entries != asset->end() && entries->is_array()) {
        for (const nlohmann::json& entry : *entries) {
            using platform::JsonRead;
            Cars car;
            car.vehicleName = JsonRead(entry, "vehicleName", car.vehicleName, kAsset);
            car.playerCar =
                platform::Assets().LoadTemplate(JsonRead(entry, "playerCar", std::string(), kAsset));
            car.maxSpeed = JsonRead(entry, "maxSpeed", car.maxSpeed, kAsset);
            car.maxHandling = JsonRead(entry, "maxHandling", car.maxHandling, kAsset);
            car.maxBraking = JsonRead(entry, "maxBraking", car.maxBraking, kAsset);
            car.unlocked = JsonRead(entry, "unlocked", car.unlocked, kAsset);
            car.price = JsonRead(entry, "price", car.price, kAsset);
            car.realmoneyprice = JsonRead(entry, "realmoneyprice", car.realmoneyprice, kAsset);
            catalogue->cars.push_back(std::move(car));
        }
    }
    cached = std::move(catalogue);
    return cached.get();
}

}  // namespace game
