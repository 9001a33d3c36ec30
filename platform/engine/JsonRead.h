#pragma once

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string_view>
#include <type_traits>

namespace platform {

// A field of a JSON data asset, or the code default when the field is absent. A field of the wrong
// type, or a number the field's integer type cannot hold, also gives the default, with a warning naming
// the asset, so a bad asset never stops the game. Fractions of integer fields are cut off.
template <typename T>
T JsonRead(const nlohmann::json& object, std::string_view key, T fallback, std::string_view asset) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return fallback;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Converting a number outside the type's range is undefined for floats: check it first.
        if (found->is_number()) {
            const double value = found->template get<double>();
            constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::min());
            constexpr double kBeyond = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
            if (value > kLowest - 1.0 && value < kBeyond) {
                if (found->is_number_float()) return static_cast<T>(value);
                return found->template get<T>();
            }
            Log::Warning("Asset '{}': field '{}' is out of range; using the default", asset, key);
            return fallback;
        }
    }
    try {
        return found->template get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning("Asset '{}': field '{}' has the wrong type; using the default", asset, key);
        return fallback;
    }
}

}  // namespace platform
