#include "game/ICarNitro.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/engine/World.h"
#include "platform/store/InAppStore.h"
#include "platform/ui/Button.h"
#include "rewards/InAppBonusesController.h"
#include "rewards/LimitedCarOffer.h"
#include "rewards/NitroOfferManager.h"
#include "scenes/MainMenuScene.h"

#include "../race/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

// The main menu as the game loads it, with its offers and store.
class MainMenuOffersTest : public GameEngineTest {
  protected:
    MainMenuOffersTest() : GameEngineTest(GAME_ASSET_DIR) {}

    TZ_MainMenuHandler& Load() {
        engine.Scenes().LoadScene(scenes::kMainMenuScene);
        StepFrames(2);  // the scene activates at the end of the first frame
        TZ_MainMenuHandler* handler = TZ_MainMenuHandler::Instance();
        EXPECT_NE(handler, nullptr);
        return *handler;
    }

    static platform::GameObject* At(const std::string& path) {
        platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
        platform::Transform* found = canvas != nullptr ? canvas->transform().Find(path) : nullptr;
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        const platform::GameObject* object = At(path);
        return object != nullptr && object->activeInHierarchy();
    }
    void Press(const std::string& path) {
        ASSERT_TRUE(Shown(path)) << path << " is not on screen";
        At(path)->GetComponent<platform::Button>()->Click();
        engine.Step(kFrame);
    }
};

TEST_F(MainMenuOffersTest, PlayOffersNitroInPlaceOfTheModesUntilThePlayerDeclines) {
    Load();
    ICarNitro* n = FindSeam<ICarNitro>();
    std::printf("seam %p missing %d applier %p\n", (void*)n, n ? n->NitroMissing() : -1,
                (void*)platform::FindObjectOfType<TZ_ModApplier>());
    if (auto* a = platform::FindObjectOfType<TZ_ModApplier>())
        std::printf("um %p\n", (void*)a->upgradeManager());
    Press("CarSelection/Play");
    EXPECT_TRUE(Shown("NitroOffer/NitroOfferPopup"));
    EXPECT_FALSE(Shown("Mod Selection"));
    Press("NitroOffer/NitroOfferPopup/NoThanks");
    EXPECT_FALSE(Shown("NitroOffer/NitroOfferPopup"));
    EXPECT_TRUE(Shown("Mod Selection/Mode0"));
}

}  // namespace
}  // namespace race_testing

}  // namespace game
