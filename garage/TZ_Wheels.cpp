/*
 * Builds the wheel catalogue from its JSON asset on first request and hands out the same object
 * afterwards. Array entries become wheels in file order, which fixes their indices.
 */
#include "garage/TZ_Wheels.h"

#include "platform/core/Log.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game {

const TZ_Wheels* TZ_Wheels::Instance() {
    // A reference, so the assignment at the end fills the cache itself.
    auto& cached = platform::EngineStatic<std::unique_ptr<TZ_Wheels>>();
    if (cached) return cached.get();
    constexpr std::string_view kAsset = "TZ_Wheels";
    const nlohmann::json* asset = platform::Assets().LoadData(kAsset);
    // Nothing is cached here, so the next call tries to load again.
    if (asset == nullptr || !asset->is_object()) return nullptr;
    auto catalogue = std::make_unique<TZ_Wheels>();
    const auto entries = asset->find("wheels");
    // An asset without a "wheels" array gives an empty catalogue, which is cached like a full one.
    if (entries != asset->end() && entries->is_array()) {
        for (const nlohmann::json& entry : *entries) {
            using platform::JsonRead;
            Wheels wheel;
            const std::string model = JsonRead(entry, "wheel", std::string(), kAsset);
            wheel.wheel = platform::Assets().LoadTemplate(model);
            // The entry is kept without its model so that later indices don't shift: if the second
            // of three fails, the third is still index 2.
            if (!wheel.wheel) platform::Log::Warning("TZ_Wheels: no wheel model '{}'", model);
            wheel.unlocked = JsonRead(entry, "unlocked", wheel.unlocked, kAsset);
            // 0 or less means a free wheel.
            wheel.price = JsonRead(entry, "price", wheel.price, kAsset, -1'000'000'000, 1'000'000'000);
            catalogue->wheels.push_back(std::move(wheel));
        }
    }
    cached = std::move(catalogue);
    return cached.get();
}

}  // namespace game
