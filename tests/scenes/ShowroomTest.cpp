#include "game/TZ_API.h"
#include "platform/ui/Slider.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"

#include "tests/support/GameSessionTest.h"

namespace scenes_testing {
namespace {

class ShowroomTest : public test_support::GameSessionTest {
  protected:
    static float CataloguePosition() {
        return Find("CarSelection/CarIndexSlider").GetComponent<platform::Slider>()->value();
    }

    // Whether a press on the middle of `path` lands on it, and it is drawn.
    static bool Offered(const std::string& path) {
        const platform::GameObject& element = Find(path);
        const platform::Vec2 middle =
            element.GetComponent<platform::RectTransform>()->ShownPoint({0.5f, 0.5f});
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast(middle);
        return element.activeInHierarchy() && hit != nullptr &&
               (&hit->gameObject() == &element || hit->transform().IsChildOf(element.transform())) &&
               element.GetComponent<platform::Graphic>()->visibleAlpha() > 0.0f;
    }
};

// The slider under the car stands for its place in the catalogue: it shows the car on display from the
// moment the garage opens with it, after a race and after a restart, not only once an arrow is pressed.
TEST_F(ShowroomTest, TheCataloguePositionFollowsTheCarOnDisplayWheneverTheGarageOpens) {
    ClaimedTodaysDailyReward();
    store().SetInt("Currency", 20000);
    Open(scenes::kMainMenuScene);
    ShowCar(1);
    EXPECT_EQ(CataloguePosition(), 1.0f);
    TapWhenReady("CarSelection/BuyCar");

    GoRacing(scenes::kDayRaceScene);
    BackToTheGarage(scenes::kMainMenuScene);
    EXPECT_EQ(CataloguePosition(), 1.0f) << "back from the race";

    Relaunch();
    ClaimedTodaysDailyReward();
    Open(scenes::kMainMenuScene);
    EXPECT_EQ(CataloguePosition(), 1.0f) << "the game started again";
    TapWhenReady("CarSelection/PreviousCar");
    EXPECT_EQ(CataloguePosition(), 0.0f);
}

// A car the coins do not reach offers to be bought in the store: the press opens the store, whose coin
// pack then buys the car.
TEST_F(ShowroomTest, BuyInStoreOpensTheStoreWhereTheCoinsForTheCarAreBought) {
    ClaimedTodaysDailyReward();
    Open(scenes::kMainMenuScene);
    ShowCar(2);
    ASSERT_FALSE(Shown("InfoPopup/Shop"));
    Tap("CarSelection/BuyRealMoneyCar");
    ASSERT_TRUE(Shown("InfoPopup/Shop"));
    Tap("InfoPopup/Shop/Coins120k");
    Frames(64);  // the store confirms half a second later
    Tap("InfoPopup/Shop/CloseShop");
    EXPECT_EQ(Coins(), 120000);
    Tap("CarSelection/BuyCar");
    EXPECT_TRUE(Shown("CarSelection/Play"));
    EXPECT_LT(Coins(), 120000);
}

// A test drive lends the car on display: the two test-drive videos are offered for a car that is for
// sale only, not for one the player owns or has on loan, where the video would lend nothing; once lent,
// the car selection offers the car for the race, not its price.
TEST_F(ShowroomTest, TheTestDriveVideosAreOfferedForACarForSaleOnly) {
    ClaimedTodaysDailyReward();
    Open(scenes::kMainMenuScene);
    for (const char* drive : {"Test Drive", "TestDriveNew"})
        EXPECT_FALSE(Offered(drive)) << drive << ", owned car";
    EXPECT_TRUE(Offered("StreakButton"));

    ShowCar(2);
    for (const char* drive : {"Test Drive", "TestDriveNew"})
        EXPECT_TRUE(Offered(drive)) << drive << ", car for sale";
    platform::RewardedAd& video = VideoReady();
    Tap("TestDriveNew");
    Watch(video, Order::ClosedThenRewarded);
    ASSERT_TRUE(Shown("Mod Selection")) << "the lent car goes racing";
    Tap("Mod Selection/BackButton");
    EXPECT_TRUE(Offered("CarSelection/Play")) << "the car on loan is raced, not sold";
    EXPECT_FALSE(Shown("CarSelection/BuyCar"));
    EXPECT_FALSE(Offered("Test Drive")) << "the car on loan";
}

// The tuning bonus's video unlocks the car on display: it is offered for a car for sale or on loan, not
// for one the player owns for good, where it unlocked nothing and, once watched, left no such offer for
// the cars it would unlock.
TEST_F(ShowroomTest, TheUnlockVideoIsOfferedForACarThatIsNotYetThePlayersForGood) {
    ClaimedTodaysDailyReward();
    store().SetInt("Currency", 20000);
    Open(scenes::kMainMenuScene);
    EXPECT_FALSE(Offered("WatchAd")) << "the player's first car";
    ShowCar(1);
    EXPECT_TRUE(Offered("WatchAd")) << "a car for sale";
    TapWhenReady("CarSelection/BuyCar");
    EXPECT_FALSE(Offered("WatchAd")) << "the car bought";

    ShowCar(2);
    platform::RewardedAd& lends = VideoReady();
    Tap("TestDriveNew");
    Watch(lends);
    Tap("Mod Selection/BackButton");
    EXPECT_TRUE(Offered("WatchAd")) << "a car on loan";
    platform::RewardedAd& unlocks = VideoReady();
    Tap("WatchAd");
    Watch(unlocks);
    EXPECT_TRUE(game::TZ_API::OwnedVehicle(2));
    EXPECT_FALSE(Offered("WatchAd")) << "the car unlocked for good";
}

// An upgrade taken to its last step, and nitro once bought, offer nothing more: their buy button goes,
// where it went on reading UPGRADE over an empty price badge and took presses that did nothing. A car
// that can still take the step offers it again.
TEST_F(ShowroomTest, AnUpgradeAtItsLastStepOffersNothingMoreToBuy) {
    ClaimedTodaysDailyReward();
    store().SetInt("Currency", 100000);
    Open(scenes::kMainMenuScene);
    const std::string upgrades = "TZ_ModHandler/ModCarPanel/UPGRADESClass/";
    const auto buy = [&](const char* upgrade) { return upgrades + "Upgrade" + upgrade + "/BuyUpgrade"; };
    TapWhenReady("CarSelection/Customize");
    Tap("TZ_ModHandler/ModCarPanel/MainCustomLayout/UPGRADES");
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(Offered(buy("ENGINE"))) << "engine step " << step;
        Tap(buy("ENGINE"));
    }
    Tap(buy("NITRO"));
    Frames(1);
    EXPECT_EQ(Coins(), 100000 - 6 * 2500);
    EXPECT_EQ(TextOf(upgrades + "UpgradeENGINE/Level"), "5");
    EXPECT_FALSE(Offered(buy("ENGINE"))) << "the engine at its last step";
    EXPECT_FALSE(Offered(buy("NITRO"))) << "nitro bought";
    for (const char* open : {"HANDLING", "BRAKE", "SPEED"}) EXPECT_TRUE(Offered(buy(open))) << open;

    Tap("TZ_ModHandler/ModCarPanel/BackButton");
    ShowCar(1);
    TapWhenReady("CarSelection/BuyCar");
    TapWhenReady("CarSelection/Customize");
    Tap("TZ_ModHandler/ModCarPanel/MainCustomLayout/UPGRADES");
    Frames(1);
    for (const char* open : {"ENGINE", "NITRO"}) EXPECT_TRUE(Offered(buy(open))) << open << ", another car";
}

// The top bar's options and credits, pressed on the customisation screen, take its place: the screen
// stayed open over them, its category list over the options' steering choices, which no press reached.
TEST_F(ShowroomTest, TheOptionsAndTheCreditsTakeThePlaceOfTheCustomisationScreen) {
    ClaimedTodaysDailyReward();
    Open(scenes::kMainMenuScene);
    const std::string customisation = "TZ_ModHandler/ModCarPanel";
    TapWhenReady("CarSelection/Customize");
    ASSERT_TRUE(Shown(customisation));
    Tap("OptionsButton");
    EXPECT_FALSE(Shown(customisation)) << "the options";
    for (const char* choice : {"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick"})
        EXPECT_TRUE(Offered(std::string("OptionsMenu/OptionsPanel/") + choice)) << choice;
    Tap("OptionsMenu/BackButton");
    EXPECT_TRUE(Offered("CarSelection/Customize"));

    Tap("CarSelection/Customize");
    Tap("CreditsButton");
    EXPECT_FALSE(Shown(customisation)) << "the credits";
    EXPECT_TRUE(Offered("Credits/BackButton"));
}

}  // namespace
}  // namespace scenes_testing
