#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <array>
#include <string>

namespace platform {
class MeshRenderer;
}

namespace game {

// Paints one material slot of the car's body with the car's colour, stored per car under
// CarKeyPrefix + "BodyColor". A car never painted gets one of seven default colours at its first
// enable, stored at once so it keeps it. The renderer's own material instances are painted, so cars
// made from one model never share a colour.
class TZ_VehicleUpgrade_Paint final : public platform::Behaviour {
  public:
    static constexpr std::array<platform::Color, 7> kDefaultColors = {{
        {0.85f, 0.05f, 0.05f, 1.0f},
        {0.05f, 0.35f, 0.85f, 1.0f},
        {0.1f, 0.75f, 0.15f, 1.0f},
        {0.95f, 0.65f, 0.1f, 1.0f},
        {0.95f, 0.95f, 0.1f, 1.0f},
        {0.55f, 0.55f, 0.58f, 1.0f},
        {0.95f, 0.95f, 0.95f, 1.0f},
    }};

    void OnEnable() override;

    // Shows a colour on the painted slot, storing nothing.
    void ApplyColor(platform::Color color);
    // The shop's paint: shows the colour, stores it, marks it bought for this car and saves.
    void UpdatePaint(platform::Color color);

    // "RGBA(r, g, b, a)" with three decimals in the invariant culture: the bought-colour key's suffix.
    static std::string ColorText(platform::Color color);

    platform::Ref<platform::MeshRenderer> bodyRenderer;
    int index = 0;  // slot in the renderer's material list
    bool useManualColor = false;
    platform::Color color{0.5f, 0.5f, 0.5f, 1.0f};

  private:
    void StoreColor(platform::Color stored);
};

}  // namespace game
