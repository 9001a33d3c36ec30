#pragma once

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace platform {

// A field of a JSON data asset, or the code default when the field is absent. A field of the wrong
// type also gives the default, with a warning naming the asset, so a bad asset never stops the game.
template <typename T>
T JsonRead(const nlohmann::json& object, std::string_view key, T fallback, std::string_view asset) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    try {
        return found->template get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning("Asset '{}': field '{}' has the wrong type; using the default", asset, key);
        return fallback;
    }
}

}  // namespace platform
