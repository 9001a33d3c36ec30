#pragma once

#include "game/IInfoNotice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

enum class InfoType { NotEnoughMoney = 0, Rewarded = 1, Info = 2 };

// The main menu's short message popup: a not-enough-money message (which also opens the coin shop), a
// reward message or a plain information message, each hidden again 3 s of game time later.
class TZ_UIInfoDisplayer : public platform::SceneSingleton<TZ_UIInfoDisplayer>, public IInfoNotice {
  public:
    TZ_UIInfoDisplayer();

    // The title is not shown; it names the message for the caller. An unknown kind shows nothing.
    void ShowInfo(const std::string& title, const std::string& description, InfoType type);
    // An information message.
    void ShowInfoNotice(const std::string& title, const std::string& description) override {
        ShowInfo(title, description, InfoType::Info);
    }
    // The not-enough-money popup of the scene's popup, when the scene has one.
    static void ShowNotEnoughCoins(const std::string& description);
    // Hides the not-enough-money message only.
    void CloseInfo();
    // Every call of ShowInfo starts its own close, never cancelled: an earlier call's close also hides
    // a later message at its own moment.
    platform::Routine CloseInfoDelayed();

    static constexpr double kShowSeconds = 3.0;

    platform::Ref<platform::GameObject> Shop;
    platform::Ref<platform::GameObject> notEnoughMoney;
    platform::Ref<platform::GameObject> reward;
    platform::Ref<platform::GameObject> info;
    platform::Ref<platform::Text> notEnoughMoneyDescText;
    platform::Ref<platform::Text> rewardDescText;
    platform::Ref<platform::Text> infoDescText;
};

}  // namespace game
