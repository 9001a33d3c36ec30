/*
 * Builds the menu's store, nitro offer and limited car offer as UI trees under objects that the
 * caller passes in. A builder adds the game component that holds the logic, makes the buttons and
 * ties them to it through UiBinding. A click then either runs a method of that component or
 * switches a panel on. The popup and the offer window start inactive, and their components receive
 * references to them.
 */
#include "scenes/StoreAndOffers.h"

#include "rewards/InAppBonusesController.h"
#include "rewards/LimitedCarOffer.h"
#include "rewards/NitroOfferManager.h"
#include "rewards/RewardButtonHandler.h"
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
    // The callback outlives this function, so it keeps a Ref and tests it at each click; an empty
    // Ref makes the click do nothing. The host argument of the callback is ignored, since it only
    // gives the binding a target to run on.
    const platform::Ref<GameObject> panel = target;
    UiBinding::OnClick(button, host, [panel](Host&) {
        if (panel) panel->SetActive(true);
    });
}

}  // namespace

void BuildStore(GameObject& canvas, GameObject& shop) {
    InAppBonusesController& store = shop.AddComponent<InAppBonusesController>();
    struct Pack {
        const char* name;
        const char* caption;
        // A pointer to member lets one loop bind a different purchase method to each button.
        void (InAppBonusesController::*purchase)();
    };
    const std::array<Pack, 5> packs = {
        {{"Coins1kk", "1000000\nCOINS", &InAppBonusesController::Add1kkPurchase},
         {"Coins500k", "500000\nCOINS", &InAppBonusesController::Add500kPurchase},
         {"Coins250k", "250000\nCOINS", &InAppBonusesController::Add250kPurchase},
         {"Coins120k", "120000\nCOINS", &InAppBonusesController::Add120kPurchase},
         {"RemoveAds", "REMOVE\nADS", &InAppBonusesController::RemoveAdsPurchase}}};
    // Centres run -400, -200, 0, 200, 400: five buttons 180 wide at a step of 200 leave gaps of 20
    // and keep the row centred. Another pack needs a new start value.
    float x = -400.0f;
    for (const Pack& pack : packs) {
        Button& button =
            ui::MakeButton(shop, pack.name, pack.caption, {x, 10.0f}, {180.0f, 140.0f}, ui::kAccent);
        // Copies the member pointer out of the pack, because the array is local and gone by the
        // time of a click.
        UiBinding::OnClick(button, store, [purchase = pack.purchase](InAppBonusesController& controller) {
            (controller.*purchase)();
        });
        // The controller needs this one button's object; the coin buttons are not handed to it.
        if (pack.purchase == &InAppBonusesController::RemoveAdsPurchase)
            store.RemoveAdsButton = button.gameObject();
        x += 200.0f;
    }

    Button& open = ui::MakeButton(canvas, "StoreButton", "STORE", {280.0f, 480.0f}, {260.0f, 80.0f});
    Opens(open, store, shop);
}

// The manager and the play button's extra binding sit on an element of their own under the canvas.
// A binding unsubscribes when it is disabled, so on the play button it could be lost in the middle
// of the click that closes the car selection.
void BuildNitroOffer(GameObject& canvas, Button& play, GameObject& modes) {
    GameObject& host = ui::Element(canvas, "NitroOffer", {}, {});
    game::NitroOfferManager& offer = host.AddComponent<game::NitroOfferManager>();
    GameObject& popup = ui::Panel(host, "NitroOfferPopup", {0.0f, 0.0f}, {900.0f, 480.0f});
    popup.SetActive(false);
    ui::Label(popup, "Title", "FREE NITRO", {0.0f, 160.0f}, {800.0f, 90.0f}, 56);
    ui::Label(popup, "Text", "Watch a video and this car gets nitro for good.", {0.0f, 40.0f},
              {840.0f, 100.0f}, 34);
    Button& watch = ui::MakeButton(popup, "GetNitro", "GET NITRO (AD)", {-220.0f, -150.0f}, {380.0f, 100.0f},
                                   ui::kAccent);
    auto& rewards = watch.gameObject().AddComponent<game::RewardButtonHandler>();
    UiBinding::OnClick(watch, rewards, [](game::RewardButtonHandler& videos) { videos.OnWatchAdForNitroOffer(); });
    Button& decline = ui::MakeButton(popup, "NoThanks", "NO THANKS", {220.0f, -150.0f}, {380.0f, 100.0f});
    UiBinding::OnClick(decline, offer, [](game::NitroOfferManager& manager) { manager.CloseOffer(); });
    offer.nitroOfferPopup = popup;
    offer.modSelectionMenu = modes;
    // Runs after the play button's own bindings, which open the mode menu and close the car selection
    // the button sits on.
    UiBinding::OnClick(
        play, offer, [](game::NitroOfferManager& manager) { manager.TryShowNitroOffer(); }, host);
}

// Splits the offer in two: the component goes under the canvas and its window under the car
// selection, so hiding that screen hides the window without disabling the component.
void BuildCarOffer(GameObject& canvas, GameObject& carSelection, GameObject& shop) {
    // The countdown starts with the main menu; the window shows only while the car selection does.
    GameObject& host = ui::Element(canvas, "LimitedCarOffer", {}, {});
    GameObject& window = ui::Panel(carSelection, "CarOfferWindow", {-700.0f, 260.0f}, {420.0f, 220.0f});
    window.SetActive(false);
    ui::Label(window, "Title", "LIMITED OFFER", {0.0f, 70.0f}, {400.0f, 60.0f}, 36);
    game::LimitedCarOffer& offer = host.AddComponent<game::LimitedCarOffer>();
    offer.countdownText = ui::Label(window, "Countdown", "", {0.0f, 10.0f}, {400.0f, 60.0f}, 40);
    Opens(ui::MakeButton(window, "OpenStore", "OPEN STORE", {0.0f, -65.0f}, {300.0f, 70.0f}, ui::kAccent),
          offer, shop);
    offer.CarOfferWindow = window;
}

}  // namespace scenes
