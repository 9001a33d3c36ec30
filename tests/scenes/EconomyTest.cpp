/*
 * Plays the coin and item economy as a single long session: a table of steps presses the garage,
 * shop, reward and race buttons, and each step returns the coins it should add, negative for a
 * purchase. After every step the running balance and the set of expected marks are compared with
 * what the store holds, and a relaunch at the end repeats the comparison. The steps share one
 * session and build on each other, so their order matters: the coin pack comes before the
 * purchases, and the race before the results' 3x.
 */
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "game/TestDriveDictWrapper.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardButtonHandler.h"
#include "rewards/RewardedStreak.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"
#include "scenes/RaceScene.h"

#include "tests/support/GameSessionTest.h"

#include <charconv>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace scenes_testing {
namespace {

using namespace game;

// Prefixes of object paths, ending in a slash so that a child's path can be appended, as in
// "TZ_ModHandler/ModCarPanel/" + "PAINTClass/Paint0".
constexpr const char* kScreen = "TZ_ModHandler/ModCarPanel/";
constexpr const char* kResults = "TZ_RaceMenus/TZ_UIGameOverPanel/Content/";
constexpr int kBoughtCar = 1;  // the Volkan Sprint, 15000 coins
constexpr int kLentCar = 2;
constexpr int kBonusCar = 3;
// Prefix of the preference keys kept per car; the neon of the bought car, for example, is looked
// up under "Volkan(Clone)Neon_Red".
const std::string kBoughtCarKeys = "Volkan(Clone)";

// What the player owns, as stored: cars bought or unlocked, cars lent, and the shop's marks of the
// bought car (paint, neon, spoiler, siren, the decal and wheel every car shares, the engine level).
std::set<std::string> OwnedMarks(platform::PreferenceStore& store) {
    std::set<std::string> marks;
    // A lent car counts as unlocked here too, so a test drive of car 2 yields both "car 2" and
    // "lent 2".
    for (int car : TZ_API::UnlockedVehicles()) marks.insert("car " + std::to_string(car));
    if (const auto record = TestDriveDictWrapper::FromJson(store.GetString(TestDriveDictWrapper::kKey, ""))) {
        for (const TestDriveEntry& entry : record->entries)
            marks.insert("lent " + std::to_string(entry.carIndex));
    }
    // The colour is part of the key, so these components must format to the same text as the mark
    // the paint step expects, "BodyColorRGBA(0.850, 0.050, 0.050, 1.000)".
    const std::string paint = "BodyColor" + TZ_VehicleUpgrade_Paint::ColorText({0.85f, 0.05f, 0.05f, 1.0f});
    for (const std::string& mark :
         {paint, std::string("Neon_Red"), std::string("OwnedSpoiler1"), std::string("OwnedSiren0")}) {
        // The key's presence alone counts, whatever its value; the mark is stored without the
        // car's prefix.
        if (store.HasKey(kBoughtCarKeys + mark)) marks.insert(mark);
    }
    // These keys carry no car prefix because the items belong to all cars.
    for (const char* shared : {"Decal_0", "OwnedWheel1"}) {
        if (store.HasKey(shared)) marks.insert(shared);
    }
    // Level 0 or a missing key leaves no mark. A second upgrade would turn "engine level 1" into
    // "engine level 2" rather than add a mark.
    if (const int level = store.GetInt(kBoughtCarKeys + "EngineLevel", 0); level > 0)
        marks.insert("engine level " + std::to_string(level));
    return marks;
}

// Reads the leading digits and stops at the first other character; text that doesn't start with a
// number gives 0, which the final check on the earnings would catch.
int Number(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The whole economy of one session, every way coins and items come and go pressed as a player presses
// it, then the game started again.
class EconomyTest : public test_support::GameSessionTest {
  protected:
    // The video of `press`, watched to its end (the network's reward comes after the close); it should
    // pay `coins()`.
    std::function<int()> Video(std::function<void()> press, std::function<int()> coins) {
        // Nothing is pressed until the step runs. The ad is made ready before the press, and
        // `coins` is called only after the video, so it can depend on values that earlier steps
        // set.
        return [this, press = std::move(press), coins = std::move(coins)] {
            platform::RewardedAd& ad = VideoReady();
            press();
            Watch(ad, Order::ClosedThenRewarded);
            return coins();
        };
    }
    // For an amount known when the table is built.
    std::function<int()> Video(std::function<void()> press, int coins) {
        return Video(std::move(press), [coins] { return coins; });
    }

    // Opens the category and then presses the tile, so the customize screen must already be
    // showing. A price of 0 stands for a press that must cost nothing.
    std::function<int()> Tile(std::string category, std::string tile, int price) {
        return [this, category = std::move(category), tile = std::move(tile), price] {
            Tap(std::string(kScreen) + "MainCustomLayout/" + category);
            TapFace(std::string(kScreen) + category + "Class/" + tile);
            return -price;
        };
    }

    // A run on the autopilot until traffic ends it, or the driver gives up: the run's pay, as the
    // results panel shows it.
    int Race() {
        GoRacing(scenes::kDayRaceScene);
        TZ_GamePlayHandler& session = *TZ_GamePlayHandler::Instance();
        scenes::EngageAutopilot(*session.player, 150.0f);
        // Waits at most 768 frames for a crash.
        for (int frame = 0; frame < 64 * 12 && !session.player->crashed; ++frame) Frames(1);
        // Without a crash the run is ended by hand, so that the results panel still gets a run to
        // show.
        if (!session.player->crashed) session.player->GameOver(RunEnd::GivenUp);
        const TZ_UIGameOverPanel& panel = *platform::FindObjectOfType<TZ_UIGameOverPanel>();
        // The pay is read only once the panel has worked out its amounts, or after 192 frames at
        // the latest.
        for (int frame = 0; frame < 64 * 3 && panel.money2x <= 0; ++frame) Frames(1);
        return Number(TextOf(std::string(kResults) + "NEW3XOFFER/EarningsRow/Value"));
    }
};

TEST_F(EconomyTest, EveryWayCoinsAndItemsComeAndGoPaysWhatItShowsAndSurvivesARestart) {
    store().SetInt(DailyRewardCarousel::kIndexKey, 1);  // day 2 of the ladder: 1000 coins
    Open(scenes::kMainMenuScene);
    int earnings = 0;
    struct Step {
        const char* what;
        std::function<int()> press;          // presses, and gives the coins the step should add
        std::vector<std::string> marks;      // the owned marks it adds
        std::vector<std::string> ends = {};  // and those it ends
    };
    // The lambdas capture `earnings` by reference: the race step sets it and the 3x step reads it
    // later. With a pay of E, the race adds E and the 3x another 2E, 3E in all. The purchases sum
    // to 40000, so the table ends at 81000 + kStreakCoins + 3E.
    const std::vector<Step> steps = {
        {"the daily reward's full claim",
         Video([&] { Tap("DailyReward/Popup/Window/ClaimDoubleButton"); }, 1000),
         {"car 0"}},
        {"the reward details closed",
         [&] {
             Tap("DailyReward/RewardDetails/ContinueButton");
             return 0;
         },
         {}},
        {"the reward streak's video", Video([&] { Tap("StreakButton"); }, RewardedStreak::kStreakCoins), {}},
        {"a coin pack from the store",
         [&] {
             Tap("StoreButton");
             Tap("InfoPopup/Shop/Coins120k");
             Frames(64);  // the store confirms half a second later
             Tap("InfoPopup/Shop/CloseShop");
             return 120000;
         },
         {}},
        {"the car bought",
         [&] {
             // Customize opens the screen on which the tile steps that follow press.
             ShowCar(kBoughtCar);
             Tap("CarSelection/BuyCar");
             Tap("CarSelection/Customize");
             return -15000;
         },
         {"car 1"}},
        {"paint", Tile("PAINT", "Paint0", 3000), {"BodyColorRGBA(0.850, 0.050, 0.050, 1.000)"}},
        {"neon", Tile("NEON", "Neon0", 4000), {"Neon_Red"}},
        {"spoiler", Tile("SPOILER", "Spoiler1", 5000), {"OwnedSpoiler1"}},
        {"siren", Tile("SIREN", "Siren0", 6000), {"OwnedSiren0"}},
        {"decal", Tile("DECALS", "Decal0", 2000), {"Decal_0"}},
        {"wheel",
         [&] {
             Tap(std::string(kScreen) + "MainCustomLayout/WHEELS");
             Tap(std::string(kScreen) + "WHEELSClass/Wheel1");
             return -2500;
         },
         {"OwnedWheel1"}},
        {"an engine step",
         [&] {
             Tap(std::string(kScreen) + "MainCustomLayout/UPGRADES");
             Tap(std::string(kScreen) + "UPGRADESClass/UpgradeENGINE/BuyUpgrade");
             return -2500;
         },
         {"engine level 1"}},
        {"pressing owned items again",
         [&] {
             // The trailing call runs the step at once. Neither the balance nor the marks may
             // change.
             for (const auto& [category, tile] :
                  {std::pair{"PAINT", "Paint0"}, std::pair{"SPOILER", "Spoiler1"}})
                 Tile(category, tile, 0)();
             Tap(std::string(kScreen) + "BackButton");
             return 0;
         },
         {}},
        {"a test drive",
         Video(
             [&] {
                 ShowCar(kLentCar);
                 Tap("TestDriveNew");
             },
             0),
         {"car 2", "lent 2"}},
        {"back from the modes it opened",
         [&] {
             Tap("Mod Selection/BackButton");
             return 0;
         },
         {}},
        {"the tuning bonus",
         Video(
             [&] {
                 ShowCar(kBonusCar);
                 Tap("WatchAd");
             },
             0),
         {"car 3"}},
        {"a race's pay",
         [&] {
             ShowCar(kBoughtCar);
             earnings = Race();
             return earnings;
         },
         {}},
        {"the crash screen passed",
         [&] {
             Tap("TZ_CrashedUI(Clone)/ContinueButton");
             return 0;
         },
         {}},
        {"the results' 3x",
         Video([&] { Tap(std::string(kResults) + "NEW3XOFFER/Reward3X_2"); }, [&] { return 2 * earnings; }),
         {}},
        {"back in the garage",
         [&] {
             BackToTheGarage(scenes::kMainMenuScene);
             return 0;
         },
         {}},
        // No button of the scenes carries this video; its entry is called as one would.
        {"every car's video",
         Video([&] { platform::FindObjectOfType<RewardButtonHandler>()->OnWatchAdToUnlockAllCars(); }, 0),
         {"car 4", "car 5"},
         {"lent 2"}},
    };

    // Starts at 0, so the session must begin without coins.
    int balance = 0;
    std::set<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The balance is never reset to the real one, so a wrong payment also fails the later
        // steps; the first trace names the culprit.
        balance += step.press();
        Frames(1);
        expected.insert(step.marks.begin(), step.marks.end());
        // Ends are removed after the new marks go in: the last step drops "lent 2" but keeps "car
        // 2".
        for (const std::string& ended : step.ends) expected.erase(ended);
        EXPECT_EQ(Coins(), balance);
        // The label is checked only while it is on screen, which it need not be in every step.
        if (Shown("Currency")) {
            EXPECT_EQ(TextOf("Currency"), std::to_string(balance)) << "the garage's label";
        }
        // Whole sets are compared, so an item gained unexpectedly fails just as a missing one
        // does.
        EXPECT_EQ(OwnedMarks(store()), expected);
    }
    // With a pay of 0 the race and 3x steps would pass without proving anything.
    EXPECT_GT(earnings, 0);

    Relaunch();
    Open(scenes::kMainMenuScene);
    EXPECT_EQ(Coins(), balance);
    EXPECT_EQ(OwnedMarks(store()), expected) << "after a restart";
}

}  // namespace
}  // namespace scenes_testing
