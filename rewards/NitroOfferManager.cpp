/*
 * Swaps the nitro offer popup and the mode menu, depending on whether the applier found reports
 * missing nitro.
 */
#include "rewards/NitroOfferManager.h"

#include "game/ICarNitro.h"
#include "game/Seam.h"

namespace game {

void NitroOfferManager::Detect() {
    modApplier = dynamic_cast<platform::Component*>(FindSeam<ICarNitro>());
    if (nitroOfferPopup) nitroOfferPopup->SetActive(false);
}

void NitroOfferManager::TryShowNitroOffer() {
    Detect();
    ICarNitro* nitro = SeamOf<ICarNitro>(modApplier);
    // Detect has already hidden the popup, so returning here leaves no offer from an earlier call
    // on screen and the mode menu as it was.
    if (nitro == nullptr || !nitro->NitroMissing()) return;
    if (nitroOfferPopup) nitroOfferPopup->SetActive(true);
    if (modSelectionMenu) modSelectionMenu->SetActive(false);
}

void NitroOfferManager::CloseOffer() {
    if (nitroOfferPopup) nitroOfferPopup->SetActive(false);
    if (modSelectionMenu) modSelectionMenu->SetActive(true);
}

}  // namespace game
