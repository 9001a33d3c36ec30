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

}  // namespace
}  // namespace scenes_testing
