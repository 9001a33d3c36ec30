#pragma once

#include <cmath>
#include <limits>

namespace platform {

// Converts to an integer type, clamping at its limits instead of overflowing; NaN gives 0. Integer
// sources truncate nothing, floating ones truncate toward zero as a plain cast would.
template <typename Int, typename From>
Int Saturate(From value) {
    constexpr Int kMin = std::numeric_limits<Int>::min();
    constexpr Int kMax = std::numeric_limits<Int>::max();
    if constexpr (std::numeric_limits<From>::is_integer) {
        if (value < static_cast<From>(kMin)) return kMin;
        if (value > static_cast<From>(kMax)) return kMax;
        return static_cast<Int>(value);
    } else {
        if (std::isnan(value)) return 0;
        if (value <= static_cast<From>(kMin)) return kMin;
        if (value >= static_cast<From>(kMax)) return kMax;
        return static_cast<Int>(value);
    }
}

}  // namespace platform
