#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>

namespace game {

// The store screen's paid grants: four coin packs and the removal of ads. A button press only opens a
// purchase in the in-app store; the grant comes with the store's confirmation (a failure or a
// cancellation grants nothing) and is saved at once, so a kill right after it keeps it. The store
// answers each purchase once, also after this screen is gone, and refuses a second purchase of a
// product while one is open, so no press grants twice.
class InAppBonusesController : public platform::Behaviour {
  public:
    void Start() override;

    // Button entries.
    void Add1kkPurchase();
    void Add500kPurchase();
    void Add250kPurchase();
    void Add120kPurchase();
    void RemoveAdsPurchase();

    // Store product ids.
    static constexpr const char* kCoins1kkProduct = "coins_1000000";
    static constexpr const char* kCoins500kProduct = "coins_500000";
    static constexpr const char* kCoins250kProduct = "coins_250000";
    static constexpr const char* kCoins120kProduct = "coins_120000";
    static constexpr const char* kRemoveAdsProduct = "remove_ads";
    // 1 once ads are removed: no banners and no interstitials; rewarded videos stay.
    static constexpr const char* kRemoveAdsKey = "RemoveAds";

    platform::Ref<platform::GameObject> RemoveAdsButton;

  private:
    static void BuyCoins(const char* product, int amount);
    // Opens a purchase whose grant runs only on confirmation; `grant` must hold no raw scene pointer.
    static void Purchase(const char* product, std::function<void()> grant);
};

}  // namespace game
