#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace game {

// A button that chooses one of the engine's three quality levels and lights up while its level is the
// current one.
class TZ_UIGraphicsButton : public platform::Behaviour {
  public:
    enum class graphicsLevel { Low = 0, Medium = 1, High = 2 };

    void Awake() override;
    void Update() override;

    void OnClick();

    static constexpr platform::Color kHighlight{0.667f, 1.0f, 0.0f, 1.0f};

    graphicsLevel _graphicsLevel = graphicsLevel::Low;
    platform::Ref<platform::Button> button;
    platform::Color defButtonColor = platform::Color::White();
};

}  // namespace game
