/*
 * Turns presses of the store buttons into purchases and gives out what was bought. The coin
 * entries pass through BuyCoins and the ad removal goes straight to Purchase, which hands the
 * store a callback that holds the grant until an outcome arrives. The callbacks capture plain
 * values and a Ref, not this component, so they do not depend on the screen still being there. The
 * stored ad-removal flag links the sessions: the purchase writes it and Start reads it.
 */
#include "rewards/InAppBonusesController.h"

#include "game/IBannerRemoval.h"
#include "game/Seam.h"
#include "game/StoredValues.h"
#include "game/TZ_API.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/store/InAppStore.h"

#include <utility>

namespace game {

// A flag that was never stored reads as false, so the button keeps the state the scene gave it.
void InAppBonusesController::Start() {
    if (StoredValues::Flag(kRemoveAdsKey, false) && RemoveAdsButton) RemoveAdsButton->SetActive(false);
}

void InAppBonusesController::Add1kkPurchase() {
    BuyCoins(kCoins1kkProduct, 1000000);
}

void InAppBonusesController::Add500kPurchase() {
    BuyCoins(kCoins500kProduct, 500000);
}

void InAppBonusesController::Add250kPurchase() {
    BuyCoins(kCoins250kProduct, 250000);
}

void InAppBonusesController::Add120kPurchase() {
    BuyCoins(kCoins120kProduct, 120000);
}

void InAppBonusesController::RemoveAdsPurchase() {
    // The Ref is copied to a local because naming the member inside the lambda would capture this
    // component, which may be gone when the store answers.
    const platform::Ref<platform::GameObject> button = RemoveAdsButton;
    Purchase(kRemoveAdsProduct, [button] {
        platform::Preferences().SetInt(kRemoveAdsKey, 1);
        platform::Preferences().Save();
        // The ad service drops its banner on seeing the flag; the scene's banner goes at once.
        if (IBannerRemoval* banner = FindSeam<IBannerRemoval>()) banner->DestroyBanner();
        if (button) button->SetActive(false);
    });
}

void InAppBonusesController::BuyCoins(const char* product, int amount) {
    // The amount is captured by value, since BuyCoins may have returned before the callback runs.
    Purchase(product, [amount] {
        TZ_API::AddCurrency(amount);
        platform::Preferences().Save();
    });
}

void InAppBonusesController::Purchase(const char* product, std::function<void()> grant) {
    platform::InAppStore::Current().Purchase(
        product, [grant = std::move(grant)](const platform::PurchaseResult& result) {
            switch (result.outcome) {
                case platform::PurchaseResult::Outcome::Confirmed:
                    platform::Log::Info("Purchase of '{}' confirmed", result.productId);
                    grant();
                    break;
                case platform::PurchaseResult::Outcome::Cancelled:
                    platform::Log::Info("Purchase of '{}' cancelled", result.productId);
                    break;
                case platform::PurchaseResult::Outcome::Failed:
                    platform::Log::Warning("Purchase of '{}' failed: {}", result.productId, result.message);
                    break;
            }
        });
}

}  // namespace game
