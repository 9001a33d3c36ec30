#pragma once

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string_view>
#include <type_traits>

namespace platform {

// The field of an asset object, or null when the object has no such field or it is null.
inline const nlohmann::json* JsonField(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// A field of a JSON data asset, or the code default when the field is absent. A field of the wrong
// type, or a number the field's integer type cannot hold, also gives the default, with a warning naming
// the asset, so a bad asset never stops the game. Fractions of integer fields are cut off.
template <typename T>
T JsonRead(const nlohmann::json& object, std::string_view key, T fallback, std::string_view asset) {
    // A JSON number beyond the float range cannot be converted to one: float fields need a range.
    static_assert(!std::is_same_v<T, float>, "a float field takes the form with a range");
    const nlohmann::json* found = JsonField(object, key);
    if (found == nullptr) return fallback;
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

// A numeric field that must lie in [lowest, highest]; any other number gives the default with a warning,
// so no asset value can overflow the field's type or leave the range the game works in. Fractions of
// integer fields are cut off.
template <typename T>
requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)T
    JsonRead(const nlohmann::json& object, std::string_view key, T fallback, std::string_view asset, T lowest,
             T highest) {
    const nlohmann::json* found = JsonField(object, key);
    if (found == nullptr) return fallback;
    if (!found->is_number()) {
        Log::Warning("Asset '{}': field '{}' has the wrong type; using the default", asset, key);
        return fallback;
    }
    const double value = found->template get<double>();
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest))) {
        Log::Warning("Asset '{}': field '{}' is {}, outside {} to {}; using the default {}", asset, key,
                     found->dump(), lowest, highest, fallback);
        return fallback;
    }
    return static_cast<T>(value);
}

}  // namespace platform
