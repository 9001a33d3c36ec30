/*
 * Opens the panel that belongs to the message kind, fills its label and starts a timed routine
 * that hides the message panels again. Panels and labels that are not set are skipped, so a scene
 * may have just some of them.
 */
#include "garage/TZ_UIInfoDisplayer.h"

namespace game {
namespace {

void Show(const platform::Ref<platform::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void Describe(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

TZ_UIInfoDisplayer::TZ_UIInfoDisplayer() {
    // StartRoutine in ShowInfo uses this same name, so the two strings must stay equal.
    RegisterRoutine("CloseInfoDelayed", &TZ_UIInfoDisplayer::CloseInfoDelayed);
}

void TZ_UIInfoDisplayer::ShowInfo(const std::string&, const std::string& description, InfoType type) {
    switch (type) {
        case InfoType::NotEnoughMoney:
            Show(Shop, true);
            Show(notEnoughMoney, true);
            Describe(notEnoughMoneyDescText, description);
            break;
        case InfoType::Rewarded:
            Show(reward, true);
            Describe(rewardDescText, description);
            break;
        case InfoType::Info:
            Show(info, true);
            Describe(infoDescText, description);
            break;
        default:
            // Returning here also skips the timer, so an unknown kind closes nothing later.
            return;
    }
    StartRoutine("CloseInfoDelayed");
}

void TZ_UIInfoDisplayer::ShowNotEnoughCoins(const std::string& description) {
    if (TZ_UIInfoDisplayer* popup = Instance())
        popup->ShowInfo("Not Enough Coins", description, InfoType::NotEnoughMoney);
}

void TZ_UIInfoDisplayer::CloseInfo() {
    Show(notEnoughMoney, false);
}

platform::Routine TZ_UIInfoDisplayer::CloseInfoDelayed() {
    co_await platform::WaitForSeconds{kShowSeconds};
    // Shop is left out: the coin shop opened with the message stays open after it.
    Show(notEnoughMoney, false);
    Show(reward, false);
    Show(info, false);
}

}  // namespace game
