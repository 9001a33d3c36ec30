#include "game/TZ_API.h"
#include "game/TestDriveDictWrapper.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/AdManager.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"
#include "scenes/RaceScene.h"

#include "tests/support/GameSessionTest.h"

#include <string>
#include <thread>

namespace game::rewards_testing {
namespace {

constexpr int kCarForSale = 1;

// Videos asked for in one scene whose reward arrives in another, as networks send a late reward: the
// video is shown and closed, the player moves on, and the reward comes after.
class LateVideosTest : public test_support::GameSessionTest {
  protected:
    void OpenGarage() {
        ClaimedTodaysDailyReward();
        Open(scenes::kMainMenuScene);
    }

    void GoRacing() { GameSessionTest::GoRacing(scenes::kDayRaceScene); }
    void BackToTheGarage() { GameSessionTest::BackToTheGarage(scenes::kMainMenuScene); }

    // The video shown and closed without its reward yet.
    platform::RewardedAd& ShownAndClosed(const std::string& button) {
        platform::RewardedAd& ad = VideoReady();
        Tap(button);
        ad.ReportDisplayed(ad.Info());
        ad.ReportClosed(ad.Info());
        Frames(1);
        return ad;
    }

    static void Rewarded(platform::RewardedAd& ad) { ad.ReportRewarded(ad.Info(), {"coins", 1}); }

    // The video of `button` watched for the car for sale; its reward comes once the player races the
    // first car.
    void WatchedForTheCarForSaleAndRewardedInTheRace(const std::string& button) {
        OpenGarage();
        ShowCar(kCarForSale);
        platform::RewardedAd& ad = ShownAndClosed(button);
        ShowCar(0);
        GoRacing();
        Rewarded(ad);
    }

    bool LentStored(int car) {
        const auto record = TestDriveDictWrapper::FromJson(store().GetString(TestDriveDictWrapper::kKey, ""));
        if (!record) return false;
        for (const TestDriveEntry& entry : record->entries) {
            if (entry.carIndex == car) return true;
        }
        return false;
    }
};

TEST_F(LateVideosTest, TheDailyRewardsFullClaimClosedInTheGarageAndRewardedInTheRacePaysAtOnce) {
    store().SetInt(DailyRewardCarousel::kIndexKey, 1);  // day 2: 1000 coins
    Open(scenes::kMainMenuScene);
    platform::RewardedAd& ad = ShownAndClosed("DailyReward/Popup/Window/ClaimDoubleButton");
    TapWhenReady("DailyReward/Popup/Window/SkipButton");
    GoRacing();
    const int before = Coins();
    Rewarded(ad);
    EXPECT_EQ(Coins(), before + 1000) << "paid at once from the stored ladder";
    EXPECT_EQ(store().GetInt(DailyRewardCarousel::kIndexKey, 0), 2);
    EXPECT_FALSE(store().HasPendingChanges()) << "and saved";
    BackToTheGarage();
    EXPECT_FALSE(Shown("DailyReward/Popup/Window")) << "claimed today";
}

TEST_F(LateVideosTest, ATestDriveRewardedInTheRaceLendsTheCarBackInTheGarage) {
    WatchedForTheCarForSaleAndRewardedInTheRace("TestDriveNew");
    EXPECT_FALSE(TZ_API::OwnedVehicle(kCarForSale)) << "the drive waits for the garage";
    BackToTheGarage();
    EXPECT_TRUE(TZ_API::OwnedVehicle(kCarForSale));
    EXPECT_TRUE(LentStored(kCarForSale)) << "lent for its five minutes";
    ShowCar(kCarForSale);
    Frames(65);
    EXPECT_EQ(TextOf("CarSelection/Play/Text"), "PLAY 05:00");
}

TEST_F(LateVideosTest, TheTuningBonusRewardedInTheRaceUnlocksTheCarItWasWatchedFor) {
    WatchedForTheCarForSaleAndRewardedInTheRace("WatchAd");
    EXPECT_TRUE(TZ_API::OwnedVehicle(kCarForSale)) << "unlocked at once";
    EXPECT_FALSE(store().HasPendingChanges());
    BackToTheGarage();
    ShowCar(kCarForSale);
    EXPECT_TRUE(Shown("CarSelection/Play"));
    EXPECT_FALSE(LentStored(kCarForSale)) << "for good";
}

TEST_F(LateVideosTest, TheNitroOfferRewardedInTheRaceGivesTheCarItsNitro) {
    OpenGarage();
    TapWhenReady("CarSelection/Play");
    ASSERT_TRUE(Shown("NitroOffer/NitroOfferPopup"));
    platform::RewardedAd& ad = ShownAndClosed("NitroOffer/NitroOfferPopup/GetNitro");
    Tap("NitroOffer/NitroOfferPopup/NoThanks");
    Tap("Mod Selection/Mode0");
    Tap(std::string("SceneSelection/") + scenes::kDayRaceScene);
    for (int frame = 0; frame < 60 && engine().Scenes().ActiveScene().name != scenes::kDayRaceScene; ++frame)
        Frames(1);
    // The SDK calls back on its own thread; the game hears it at the start of the race's first frame,
    // before the player's car is spawned.
    std::thread([&ad] { Rewarded(ad); }).join();
    Frames(2);
    BackToTheGarage();
    const TZ_VehicleUpgrade_UpgradeManager* upgrades =
        TZ_MainMenuHandler::Instance()
            ->currentCar->gameObject()
            .GetComponentInChildren<TZ_VehicleUpgrade_UpgradeManager>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_TRUE(upgrades->nosState);
}

// The 3x has no button of its own in the scenes: the entry is called as one would be.
void AskForTripleCoins() {
    AdManager::Instance()->ShowRewardedAd(RewardType::TripleCoins, AdPlacement::TripleCoins);
}

constexpr const char* kResults = "TZ_RaceMenus/TZ_UIGameOverPanel/Content/";

class LateTripleCoinsTest : public LateVideosTest {
  protected:
    // A run of a few seconds on the autopilot, ended by the driver giving up unless traffic ended it.
    TZ_UIGameOverPanel& DriveARun() {
        OpenGarage();
        GoRacing();
        TZ_GamePlayHandler& session = *TZ_GamePlayHandler::Instance();
        scenes::EngageAutopilot(*session.player, 120.0f);
        for (int frame = 0; frame < 64 * 10 && !session.player->crashed; ++frame) Frames(1);
        if (!session.player->crashed) session.player->GameOver(RunEnd::GivenUp);
        Frames(1);
        return *platform::FindObjectOfType<TZ_UIGameOverPanel>();
    }

    void WaitForTheResults(const TZ_UIGameOverPanel& panel) {
        for (int frame = 0; frame < 64 * 3 && panel.money2x <= 0; ++frame) Frames(1);
        ASSERT_GT(panel.money2x, 0) << "the run earned something";
    }
};

TEST_F(LateTripleCoinsTest, ARewardBeforeTheResultsAreInPaysOnceTheyAre) {
    const TZ_UIGameOverPanel& panel = DriveARun();
    ASSERT_EQ(panel.money2x, 0) << "the results come a second later";
    platform::RewardedAd& ad = VideoReady();
    AskForTripleCoins();
    Watch(ad, Order::ClosedThenRewarded);
    const int before = Coins();
    WaitForTheResults(panel);
    Frames(1);
    EXPECT_EQ(Coins(), before + panel.money2x);
}

TEST_F(LateTripleCoinsTest, ARewardAfterTheRunsPanelHasGonePaysNothingAndIsNamedAtTheEnd) {
    const TZ_UIGameOverPanel& panel = DriveARun();
    WaitForTheResults(panel);
    platform::RewardedAd& ad = VideoReady();
    AskForTripleCoins();
    ad.ReportDisplayed(ad.Info());
    ad.ReportClosed(ad.Info());
    // Past the crash screen to the end menu, which starts the race again.
    Tap("TZ_CrashedUI(Clone)/ContinueButton");
    TapWhenReady("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/RestartButton");
    Frames(3);
    const int before = Coins();
    Rewarded(ad);
    Frames(3);
    EXPECT_EQ(Coins(), before) << "another run's panel does not pay for this one";
    Quit();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "the TripleCoins reward of a watched video never found its scene"));
}

}  // namespace
}  // namespace game::rewards_testing
