#pragma once

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace scenes {

// The main menu's store and offers (call them from the main menu's builder).

// The coin shop's paid grants: four coin packs and "REMOVE ADS", and a "STORE" button on the canvas's
// top bar that opens the shop, as the car selection's `buyInStore` button does.
void BuildStore(platform::GameObject& canvas, platform::GameObject& shop, platform::Button& buyInStore);

// The nitro offer that the play button puts in place of the mode menu while the car lacks nitro: a
// rewarded video fits it ("GET NITRO"), "NO THANKS" goes on to the modes.
void BuildNitroOffer(platform::GameObject& canvas, platform::Button& play, platform::GameObject& modes);

// A window of the car selection that offers the store for the first 59 s of the visit.
void BuildCarOffer(platform::GameObject& canvas, platform::GameObject& carSelection,
                   platform::GameObject& shop);

}  // namespace scenes
