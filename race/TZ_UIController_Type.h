#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace game {

// A button that chooses one steering input type and lights up while its type is the stored one.
class TZ_UIController_Type : public platform::Behaviour {
  public:
    enum class controllerType { keypad = 0, accelerometer = 1 };

    void Start() override;

    void OnClick();
    void Check();

    static constexpr platform::Color kHighlight{0.667f, 1.0f, 0.0f, 1.0f};

    controllerType _controllerType = controllerType::keypad;
    platform::Ref<platform::Button> sprite;
    platform::Color defCol = platform::Color::White();

  private:
    void SetColor(platform::Color color);
};

}  // namespace game
