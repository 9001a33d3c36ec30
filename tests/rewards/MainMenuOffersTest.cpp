/*
 * Plays the main menu's offers through its real buttons, with objects addressed by their path
 * under the canvas. It covers the nitro offer between Play and the mode choice, store purchases
 * through the sandbox, and the timed car offer. A test loads the scene, presses by path, which
 * also steps one frame, and then checks what is visible. Prices, coins and ad removal go through
 * the same preferences and store that the game uses.
 */
#include "game/ICarNitro.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "platform/engine/World.h"
#include "platform/store/InAppStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/InAppBonusesController.h"
#include "rewards/LimitedCarOffer.h"
#include "rewards/NitroOfferManager.h"
#include "scenes/MainMenuScene.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

// The main menu as the game loads it, with its offers and store.
class MainMenuOffersTest : public GameEngineTest {
  protected:
    TZ_MainMenuHandler& Load() {
        engine.Scenes().LoadScene(scenes::kMainMenuScene);
        StepFrames(2);  // the scene activates at the end of the first frame
        TZ_MainMenuHandler* handler = TZ_MainMenuHandler::Instance();
        // A failed EXPECT does not stop the function, so a menu without its handler is reported
        // here just before the dereference.
        EXPECT_NE(handler, nullptr);
        return *handler;
    }

    // Accepts nested paths such as InfoPopup/Shop/RemoveAds and gives null when the canvas or any
    // step of the path is missing.
    static platform::GameObject* At(const std::string& path) {
        platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
        platform::Transform* found = canvas != nullptr ? canvas->transform().Find(path) : nullptr;
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    // Asks for the whole chain of parents to be active, so an object inside a closed popup counts
    // as hidden. A missing object counts as hidden too.
    static bool Shown(const std::string& path) {
        const platform::GameObject* object = At(path);
        return object != nullptr && object->activeInHierarchy();
    }
    // The visibility check keeps a test from clicking something the player could not reach. A
    // failed ASSERT leaves this helper but not the calling test, which runs on to its own checks.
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
    // Declining must carry on to the mode choice, not just close the popup, so the player needs no
    // second press on Play.
    Press("NitroOffer/NitroOfferPopup/NoThanks");
    EXPECT_FALSE(Shown("NitroOffer/NitroOfferPopup"));
    EXPECT_TRUE(Shown("Mod Selection/Mode0"));
}

TEST_F(MainMenuOffersTest, ACarThatOwnsNitroGoesStraightOnToTheModes) {
    Load();
    ICarNitro* nitro = FindSeam<ICarNitro>();
    ASSERT_NE(nitro, nullptr) << "the car on display offers its nitro";
    // The starting state must lack nitro, otherwise the straight path to the modes would prove
    // nothing about the upgrade.
    ASSERT_TRUE(nitro->NitroMissing());
    nitro->UpgradeNitro();
    engine.Step(kFrame);  // the upgrade manager mirrors the nitro a frame later
    EXPECT_FALSE(nitro->NitroMissing());
    Press("CarSelection/Play");
    EXPECT_FALSE(Shown("NitroOffer/NitroOfferPopup"));
    EXPECT_TRUE(Shown("Mod Selection/Mode0"));
}

TEST_F(MainMenuOffersTest, TheStoreSellsCoinsAndTheRemovalOfAdsThroughTheStoresConfirmation) {
    TZ_MainMenuHandler& handler = Load();
    Press("StoreButton");
    ASSERT_TRUE(Shown("InfoPopup/Shop/Coins120k"));
    Press("InfoPopup/Shop/Coins120k");
    // Pressed while the coin purchase is still open, so two products wait for their answers
    // together.
    Press("InfoPopup/Shop/RemoveAds");
    // Two presses have stepped two frames, well short of the half second, so nothing may be
    // granted yet.
    EXPECT_EQ(handler.currency->text(), "0");
    EXPECT_TRUE(Shown("InfoPopup/Shop/RemoveAds"));
    // 32 frames at 64 a second are half a second by themselves, and the presses have already
    // stepped some, so both answers are due.
    StepFrames(32);  // the sandbox answers after half a second
    EXPECT_EQ(handler.currency->text(), "120000");
    EXPECT_EQ(platform::Preferences().GetInt("RemoveAds", 0), 1);
    EXPECT_FALSE(Shown("InfoPopup/Shop/RemoveAds"));

    // Back in the main menu later, the store opens without the button.
    Load();
    // The scene was loaded again, so the missing button comes from the stored RemoveAds value and
    // not from the old screen's state.
    Press("StoreButton");
    EXPECT_TRUE(Shown("InfoPopup/Shop/Coins1kk"));
    EXPECT_FALSE(Shown("InfoPopup/Shop/RemoveAds"));
}

TEST_F(MainMenuOffersTest, TheCarOfferWindowStandsInTheCarSelectionForFiftyNineSeconds) {
    Load();
    EXPECT_TRUE(Shown("CarSelection/CarOfferWindow"));
    // The label rounds up, so it still shows the full 59 after the frames that loading took.
    EXPECT_EQ(At("CarSelection/CarOfferWindow/Countdown")->GetComponent<platform::Text>()->text(), "59");
    Press("CarSelection/CarOfferWindow/OpenStore");
    EXPECT_TRUE(Shown("InfoPopup/Shop"));
    // A full offer's worth of frames on top of those already run. The shop is open meanwhile, so
    // the countdown must not stop for it.
    StepFrames(64 * 59);
    EXPECT_FALSE(Shown("CarSelection/CarOfferWindow"));
}

}  // namespace
}  // namespace race_testing

}  // namespace game
