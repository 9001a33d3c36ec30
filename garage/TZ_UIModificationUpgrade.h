#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class TZ_ModApplier;

// A performance upgrade of the shop: one level up (or nitro) for the car on display, 2500 coins a step;
// it shows the price, or "UPGRADED" once the car has the most of it.
class TZ_UIModificationUpgrade : public platform::Behaviour {
  public:
    enum class UpgradeClass { Engine = 0, Handling = 1, Brake = 2, NOS = 3, Speed = 4 };

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Silent while coins are short or the car has the most; else BuyUpgrade.
    void OnClick();
    // Upgrades first, then charges; the not-enough-money popup when coins are short.
    void BuyUpgrade();

    UpgradeClass upgradeClass = UpgradeClass::Engine;
    platform::Ref<TZ_ModApplier> applier;
    int upgradePrice = 2500;
    bool fullyUpgraded = false;
    platform::Ref<platform::Text> priceLabel;
    platform::Ref<platform::Image> priceImage;
};

}  // namespace game
