#include "game/TZ_API.h"
#include "game/TestDriveDictWrapper.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/TimeSpan.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardButtonHandler.h"
#include "scenes/MainMenuScene.h"

#include "tests/support/GameSessionTest.h"

#include <functional>

namespace game::rewards_testing {
namespace {

constexpr int kLentCar = 1;  // for sale, and the daily reward's car

// A car lent by the free test drive's video in the garage the game opens, then unlocked for good.
class LentCarsTest : public test_support::GameSessionTest {
  protected:
    void OpenGarage() {
        Open(scenes::kMainMenuScene);
        // The day's popup, when it opens, waits for a later launch.
        if (Shown("DailyReward/Popup/Window")) {
            Frames(6 * 64);
            Tap("DailyReward/Popup/Window/SkipButton");
        }
        ShowCar(kLentCar);
    }

    bool DriveStored() {
        const auto record = TestDriveDictWrapper::FromJson(store().GetString(TestDriveDictWrapper::kKey, ""));
        if (!record) return false;
        for (const TestDriveEntry& entry : record->entries) {
            if (entry.carIndex == kLentCar) return true;
        }
        return false;
    }

    // Lends the car, unlocks it for good with `unlock`, and checks that neither the drive's end, a
    // restart nor the clock takes it back.
    void LendThenUnlockForGood(const std::function<void()>& unlock) {
        OpenGarage();
        platform::RewardedAd& ad = VideoReady();
        Tap("TestDriveNew");
        Watch(ad);
        ASSERT_TRUE(TZ_API::OwnedVehicle(kLentCar));
        ASSERT_TRUE(DriveStored());
        Tap("Mod Selection/BackButton");  // the drive opened the modes; back to the cars

        unlock();
        EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar));
        EXPECT_FALSE(DriveStored()) << "the unlock ends the drive";
        EXPECT_FALSE(store().HasPendingChanges()) << "and saves it at once";

        platform::DeviceCalendar::Clock().Advance(platform::TimeSpan::FromMinutes(10));
        Frames(65);
        Relaunch();
        OpenGarage();
        Frames(65);
        EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar)) << "kept after the drive's end and a restart";
        EXPECT_TRUE(Shown("CarSelection/Play"));
        EXPECT_EQ(TextOf("CarSelection/Play/Text"), "PLAY");
        platform::DeviceCalendar::Clock().Advance(platform::TimeSpan::FromDays(-2));
        Frames(65);
        EXPECT_TRUE(TZ_API::OwnedVehicle(kLentCar)) << "and after a clock change";
    }
};

TEST_F(LentCarsTest, TheTuningBonusVideoKeepsALentCarForGood) {
    LendThenUnlockForGood([&] {
        platform::RewardedAd& ad = VideoReady();
        Tap("WatchAd");
        Watch(ad);
    });
}

TEST_F(LentCarsTest, TheUnlockAllCarsVideoKeepsALentCarForGood) {
    LendThenUnlockForGood([&] {
        platform::RewardedAd& ad = VideoReady();
        // No scene button carries this entry; it is called as one would.
        platform::FindObjectOfType<RewardButtonHandler>()->OnWatchAdToUnlockAllCars();
        Watch(ad, Order::ClosedThenRewarded);
    });
}

TEST_F(LentCarsTest, TheDailyRewardsCarDayKeepsALentCarForGood) {
    store().SetInt(DailyRewardCarousel::kIndexKey, 6);  // the last day: a car
    LendThenUnlockForGood([&] {
        // The next launch of the day opens the popup again, while the drive runs.
        Relaunch();
        Open(scenes::kMainMenuScene);
        ASSERT_TRUE(Shown("DailyReward/Popup/Window"));
        ASSERT_TRUE(DriveStored());
        platform::RewardedAd& ad = VideoReady();
        Tap("DailyReward/Popup/Window/ClaimDoubleButton");
        Watch(ad);
        EXPECT_EQ(TextOf("DailyReward/RewardDetails/Card/Reward"), "CAR UNLOCKED!");
        Tap("DailyReward/RewardDetails/ContinueButton");
    });
}

// The ladder stays on its last day, the car's. Once that car is the player's for good, the day's video
// would unlock nothing: the popup offers the plain claim only, which pays its coins.
TEST_F(LentCarsTest, TheDailyRewardsCarDayOffersNoVideoForACarOwnedForGood) {
    store().SetInt(DailyRewardCarousel::kIndexKey, 6);  // the last day: a car
    const std::string window = "DailyReward/Popup/Window";
    Open(scenes::kMainMenuScene);
    ASSERT_TRUE(Shown(window));
    ASSERT_FALSE(TZ_API::OwnedVehicle(kLentCar));
    EXPECT_TRUE(Shown(window + "/ClaimDoubleButton")) << "the car for sale";
    platform::RewardedAd& ad = VideoReady();
    Tap(window + "/ClaimDoubleButton");
    Watch(ad);
    ASSERT_TRUE(TZ_API::OwnedVehicle(kLentCar));
    Tap("DailyReward/RewardDetails/ContinueButton");

    platform::DeviceCalendar::Clock().Advance(platform::TimeSpan::FromDays(1));
    Relaunch();
    Open(scenes::kMainMenuScene);
    ASSERT_TRUE(Shown(window)) << "the next day: the car's day again";
    EXPECT_FALSE(Shown(window + "/ClaimDoubleButton")) << "the car owned for good";
    const int before = Coins();
    Tap(window + "/ClaimButton");
    EXPECT_EQ(Coins(), before + DailyRewardCarousel::kPlainClaimCoins);
}

}  // namespace
}  // namespace game::rewards_testing
