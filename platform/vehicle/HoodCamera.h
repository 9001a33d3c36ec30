#pragma once

#include "platform/engine/Component.h"

namespace platform {

// Marks where the hood view's camera sits in a car model; the camera reads its transform.
class HoodCamera final : public Component {
  public:
    HoodCamera() = default;
    HoodCamera(const HoodCamera&) = default;
};

}  // namespace platform
