/*
 * Parses the car catalogue from its JSON asset on the first request and hands out the same object
 * afterwards. Each entry starts from the defaults in Cars, which serve as fallbacks for its
 * fields. The finished catalogue moves into engine-scoped storage, which owns it, so callers hold
 * a plain pointer.
 */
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
    constexpr int kMaxPrice = 1'000'000'000;
    const nlohmann::json* asset = platform::Assets().LoadData(kAsset);
    // Returns without filling the cache, so the next call tries the asset again.
    if (asset == nullptr || !asset->is_object()) return nullptr;
    auto catalogue = std::make_unique<TZ_PlayerCars>();
    const auto entries = asset->find("cars");
    // An asset object without a "cars" array still yields a catalogue, an empty one, and that is
    // cached.
    if (entries != asset->end() && entries->is_array()) {
        for (const nlohmann::json& entry : *entries) {
            using platform::JsonRead;
            Cars car;
            car.vehicleName = JsonRead(entry, "vehicleName", car.vehicleName, kAsset);
            car.playerCar =
                platform::Assets().LoadTemplate(JsonRead(entry, "playerCar", std::string(), kAsset));
            // Catalogue figures: km/h and two ratings; a price of 0 or less means a free car.
            car.maxSpeed = JsonRead(entry, "maxSpeed", car.maxSpeed, kAsset, 0.0f, 1000.0f);
            car.maxHandling = JsonRead(entry, "maxHandling", car.maxHandling, kAsset, 0.0f, 10.0f);
            car.maxBraking = JsonRead(entry, "maxBraking", car.maxBraking, kAsset, 0.0f, 10.0f);
            car.unlocked = JsonRead(entry, "unlocked", car.unlocked, kAsset);
            car.price = JsonRead(entry, "price", car.price, kAsset, -kMaxPrice, kMaxPrice);
            car.realmoneyprice = JsonRead(entry, "realmoneyprice", car.realmoneyprice, kAsset, 0, 1000);
            // Every array element is appended, even one with missing fields, so a car's index
            // equals its position in the asset.
            catalogue->cars.push_back(std::move(car));
        }
    }
    cached = std::move(catalogue);
    return cached.get();
}

}  // namespace game
