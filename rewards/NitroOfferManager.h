#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

// The nitro offer on the way from the car choice to the mode choice: while the car on display has an
// upgrade manager without nitro, the offer popup stands in for the mode menu. The nitro reward (or the
// player's refusal) closes it and brings the menu back.
class NitroOfferManager : public platform::Behaviour {
  public:
    // Finds the car's modification applier in the open scene and hides the popup.
    void Detect();
    // Shows the offer in place of the mode menu unless the car owns nitro or cannot take it.
    void TryShowNitroOffer();
    // Hides the offer and shows the mode menu again.
    void CloseOffer();

    platform::Ref<platform::GameObject> nitroOfferPopup;
    platform::Ref<platform::GameObject> modSelectionMenu;
    // The applier found by the last detection (it offers the car's nitro); empty when none was found.
    platform::Ref<platform::Component> modApplier;
};

}  // namespace game
