/*
 * Builds three offers of the main menu: the store's purchase buttons, the free-nitro popup and the
 * limited car offer. Each follows the same pattern: a controller component is added, its buttons
 * are bound to that controller's methods, and the controller is given the objects it works with.
 * The shop panel links two of them, since the car offer's button opens the same panel as the
 * store's own buttons. The nitro popup and the car offer window both start inactive.
 */
#include "scenes/StoreAndOffers.h"

#include "platform/ui/Canvas.h"
#include "rewards/InAppBonusesController.h"
#include "rewards/LimitedCarOffer.h"
#include "rewards/NitroOfferManager.h"
#include "rewards/RewardButtonHandler.h"
#include "scenes/GameIcons.h"
#include "scenes/UiBinding.h"
#include "scenes/UiKit.h"

#include <array>

namespace scenes {
namespace {

using game::InAppBonusesController;
using platform::Button;
using platform::GameObject;

// Opens `target` (an inactive panel) when the button is clicked; `host` is any component that lives
// as long as the button.
template <typename Host>
void Opens(Button& button, Host& host, GameObject& target) {
    // The click handler outlives this call, so it keeps its own Ref and tests it on each click;
    // once the panel is gone, a click does nothing.
    const platform::Ref<GameObject> panel = target;
    UiBinding::OnClick(button, host, [panel](Host&) {
        if (panel) panel->SetActive(true);
    });
}

}  // namespace

void BuildStore(GameObject& canvas, GameObject& shop, Button& buyInStore) {
    InAppBonusesController& store = shop.AddComponent<InAppBonusesController>();
    struct Pack {
        const char* name;
        const char* caption;
        void (InAppBonusesController::*purchase)();
    };
    const std::array<Pack, 5> packs = {
        {{"Coins1kk", "1000000\nCOINS", &InAppBonusesController::Add1kkPurchase},
         {"Coins500k", "500000\nCOINS", &InAppBonusesController::Add500kPurchase},
         {"Coins250k", "250000\nCOINS", &InAppBonusesController::Add250kPurchase},
         {"Coins120k", "120000\nCOINS", &InAppBonusesController::Add120kPurchase},
         {"RemoveAds", "REMOVE\nADS", &InAppBonusesController::RemoveAdsPurchase}}};
    // Five buttons at a pitch of 220 are centred on 0: -440, -220, 0, 220 and 440, with gaps of 20
    // between their 200 wide faces. A sixth pack would need a start of -550 to stay centred.
    float x = -440.0f;
    for (const Pack& pack : packs) {
        Button& button =
            ui::MakeButton(shop, pack.name, pack.caption, {x, -50.0f}, {200.0f, 150.0f}, ui::kAccent);
        // Copies the member pointer into the handler, because the pack table is a local that is
        // gone by the time of a click.
        UiBinding::OnClick(button, store, [purchase = pack.purchase](InAppBonusesController& controller) {
            (controller.*purchase)();
        });
        // Recognised by its purchase method and not by its position, so the table can be reordered
        // freely.
        if (pack.purchase == &InAppBonusesController::RemoveAdsPurchase)
            store.RemoveAdsButton = button.gameObject();
        x += 220.0f;
    }

    Button& open =
        ui::MakeButton(canvas, "StoreButton", "STORE", {520.0f, ui::kTopBarY}, {240.0f, ui::kTopBarHeight});
    Opens(open, store, shop);
    Opens(buyInStore, store, shop);
}

void BuildNitroOffer(GameObject& canvas, Button& play, GameObject& modes) {
    // A modal above the privacy screen's canvas, like the other popups.
    GameObject& host = ui::Layer(canvas, "NitroOffer");
    host.AddComponent<platform::Canvas>().SetSortingOrder(ui::kPopupSortingOrder);
    game::NitroOfferManager& offer = host.AddComponent<game::NitroOfferManager>();
    GameObject& popup = ui::Modal(host, "NitroOfferPopup", {0.0f, 0.0f}, {1000.0f, 520.0f});
    // Only the popup is switched off. The host above it stays active, and with it the offer's
    // manager, which could not run from inside a hidden popup.
    popup.SetActive(false);
    ui::Label(popup, "Title", "FREE NITRO", {0.0f, 170.0f}, {900.0f, 90.0f}, 60);
    ui::Icon(popup, "Icon", icons::kNitro, {-330.0f, 170.0f}, {110.0f, 110.0f});
    ui::Label(popup, "Text", "Watch a video and this car gets nitro for good.", {0.0f, 40.0f},
              {900.0f, 130.0f}, 38);
    Button& watch = ui::MakeButton(popup, "GetNitro", "GET NITRO (AD)", {-230.0f, -160.0f}, {400.0f, 100.0f},
                                   ui::kAccent);
    auto& rewards = watch.gameObject().AddComponent<game::RewardButtonHandler>();
    UiBinding::OnClick(watch, rewards,
                       [](game::RewardButtonHandler& videos) { videos.OnWatchAdForNitroOffer(); });
    Button& decline = ui::MakeButton(popup, "NoThanks", "NO THANKS", {230.0f, -160.0f}, {400.0f, 100.0f});
    UiBinding::OnClick(decline, offer, [](game::NitroOfferManager& manager) { manager.CloseOffer(); });
    offer.nitroOfferPopup = popup;
    offer.modSelectionMenu = modes;
    // Runs after the play button's own bindings, which open the mode menu and close the car selection
    // the button sits on.
    UiBinding::OnClick(
        play, offer, [](game::NitroOfferManager& manager) { manager.TryShowNitroOffer(); }, host);
}

void BuildCarOffer(GameObject& canvas, GameObject& carSelection, GameObject& shop) {
    // The countdown starts with the main menu; the window shows only while the car selection does.
    GameObject& host = ui::Element(canvas, "LimitedCarOffer", {}, {});
    GameObject& window = ui::Panel(carSelection, "CarOfferWindow", {-700.0f, 250.0f}, {420.0f, 230.0f});
    window.SetActive(false);
    ui::Label(window, "Title", "LIMITED OFFER", {0.0f, 75.0f}, {390.0f, 56.0f}, 36);
    // The component sits on the host under the canvas, while its window is a child of the car
    // selection. Hiding the window or the whole car selection therefore does not deactivate the
    // component.
    game::LimitedCarOffer& offer = host.AddComponent<game::LimitedCarOffer>();
    offer.countdownText = ui::Label(window, "Countdown", "", {0.0f, 15.0f}, {390.0f, 56.0f}, 40);
    ui::Icon(window, "Icon", icons::kCar, {-150.0f, 8.0f}, {76.0f, 76.0f});
    Opens(ui::MakeButton(window, "OpenStore", "OPEN STORE", {0.0f, -65.0f}, {320.0f, 76.0f}, ui::kAccent),
          offer, shop);
    offer.CarOfferWindow = window;
}

}  // namespace scenes
