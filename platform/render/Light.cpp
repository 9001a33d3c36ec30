#include "platform/render/Light.h"

#include "platform/render/LookChanges.h"

#include <cstring>

namespace platform {

// Told bit for bit, so that writing the value a light has already is no change.
void Light::SetColor(Color color) {
    if (std::memcmp(&color, &color_, sizeof color) == 0) return;
    color_ = color;
    LookChanges().Note();
}

void Light::SetIntensity(float intensity) {
    if (std::memcmp(&intensity, &intensity_, sizeof intensity) == 0) return;
    intensity_ = intensity;
    LookChanges().Note();
}

}  // namespace platform
