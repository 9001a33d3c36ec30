#pragma once

#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

// How a UI colour reads on the screen: the canvas writes its channels as they are, so the screen
// shows them as sRGB values. Relative luminance and contrast ratio as the web's accessibility
// guidelines define them: 1 for equal colours up to 21 for black on white.
inline float RelativeLuminance(Color color) {
    const auto linear = [](float channel) {
        const float c = std::clamp(channel, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

inline float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace platform
