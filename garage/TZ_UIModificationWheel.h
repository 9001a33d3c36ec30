#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>

namespace game {

// A wheel of the shop, from the wheel catalogue. Bought once for every car, under "OwnedWheel" + its
// index; a bought wheel is fitted to the car on display by the next tap. A free wheel is owned at once.
class TZ_UIModificationWheel : public platform::Behaviour {
  public:
    void Start() override;
    void Update() override;

    void OnClick();
    void BuyWheel();

    // The catalogue price; nullopt (with a warning) when the catalogue has no such wheel.
    std::optional<int> wheelPrice() const;

    int wheelIndex = 0;
    platform::Ref<platform::Text> priceLabel;
    platform::Ref<platform::Image> priceImage;

  private:
    std::string OwnedKey() const { return "OwnedWheel" + std::to_string(wheelIndex); }
};

}  // namespace game
