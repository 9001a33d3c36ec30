/*
 * Checks how a rewarded placement name is turned into a grant: Main_Menu pays the streak,
 * Game_Over pays the results panel and Test_Drive lends the car on display. Some tests go the
 * whole way, from a button or panel call through the scripted ad's reports; others raise the ad
 * service's reward signal directly to control its timing and name. The grants share one latch,
 * rewardGranted, which runs on game time, so a test that needs a second payment has to step more
 * than five seconds of frames first.
 */
#include "game/TZ_API.h"
#include "garage/TestDriveManager.h"
#include "platform/device/Input.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/EventsScript.h"
#include "rewards/RewardedStreak.h"
#include "scenes/RaceScene.h"

#include "RewardedVideoTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game::rewards_testing {
namespace {

class EventsScriptTest : public RewardedVideoTest {
  protected:
    // Looks the object up by name on each call and gives null when the canvas or the child is
    // absent. Tests dereference the result directly, so they must be on the main menu and must not
    // have renamed the object.
    static platform::GameObject* CanvasChild(const char* name) {
        platform::GameObject* canvas = platform::GameObject::Find("TZ_MainMenuCanvas");
        platform::Transform* child = canvas != nullptr ? canvas->transform().Find(name) : nullptr;
        return child != nullptr ? &child->gameObject() : nullptr;
    }
    // Throws instead of returning null, so a scene without the component ends the test with a
    // readable message and callers can use the reference unchecked.
    static EventsScript& Events() {
        EventsScript* events = platform::FindObjectOfType<EventsScript>();
        if (events == nullptr) throw std::runtime_error("no EventsScript");
        return *events;
    }
    static RewardedStreak& Streak() {
        RewardedStreak* streak = platform::FindObjectOfType<RewardedStreak>();
        if (streak == nullptr) throw std::runtime_error("no RewardedStreak");
        return *streak;
    }
    // The ad service's reward notification, as a video of `placement` pays.
    static void Reward(const std::string& placement) {
        // No ad has to be loaded or shown for this, so a test can send any placement name at any
        // moment, even an empty one.
        platform::FindObjectOfType<AdvoraAdsService>()->RewardGranted.Raise(placement, {}, {"coins", 1});
    }
    // The first catalogue car the player does not own, shown in the showroom.
    static int ShowLockedCar(TZ_MainMenuHandler& handler) {
        // The loop stops only at a car that is not owned, so the catalogue must still hold a
        // locked one. The index has to be set before SpawnCar, which puts that car on display.
        for (int index = 0;; ++index) {
            if (!TZ_API::OwnedVehicle(index)) {
                handler.carIndex = index;
                handler.SpawnCar();
                return index;
            }
        }
    }
    TestDriveManager& TestDrives() { return *platform::FindObjectOfType<TestDriveManager>(); }
};

TEST_F(EventsScriptTest, TheStreakButtonsVideoPays2500AndMovesTheStreakRoundTheSixSteps) {
    MainMenu();
    platform::RewardedAd& ad = LoadVideo();
    CanvasChild("StreakButton")->GetComponent<platform::Button>()->Click();
    // The click must reach the network as one show carrying the streak's placement name, since
    // that name later selects the grant.
    ASSERT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{"Main_Menu"});
    ad.ReportDisplayed(ad.Info());
    ad.ReportRewarded(ad.Info(), {"coins", 1});
    ad.ReportClosed(ad.Info());
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);
    EXPECT_EQ(platform::Preferences().GetInt("AdCounter"), 1);

    const std::vector<int> expected = {2, 3, 4, 5, 0, 1};
    // The video above left the counter at 1. Six more rewards take it through 2, 3, 4, 5, back to
    // 0 and on to 1, so the wrap comes after 5. With the first video that makes seven payments,
    // 17500 coins.
    for (const int next : expected) {
        StepFrames(5 * 64 + 1);  // the latch lets go after 5 s
        Reward("Main_Menu");
        EXPECT_EQ(platform::Preferences().GetInt("AdCounter"), next);
    }
    EXPECT_EQ(TZ_API::GetCurrency(), 2500 * 7);
}

TEST_F(EventsScriptTest, ASecondRewardWithinFiveSecondsOfGameTimeIsIgnoredAndFrozenTimeHoldsTheLatch) {
    MainMenu();
    Reward("Main_Menu");
    // 319 frames at 64 a second are one frame short of five seconds, so the second reward falls
    // inside the latch and the balance stays at 2500.
    StepFrames(5 * 64 - 1);
    Reward("Main_Menu");
    EXPECT_EQ(TZ_API::GetCurrency(), 2500);

    platform::Time::SetTimeScale(0.0f);
    // These frames would be 20 seconds of running time, far more than the latch has left, but at
    // time scale 0 none of it counts.
    StepFrames(20 * 64);
    Reward("Test_Drive");
    EXPECT_TRUE(CanvasChild("Test Drive")->activeSelf()) << "still latched while the game is frozen";
    platform::Time::SetTimeScale(1.0f);
    // About one frame of the latch was left before the freeze, so two running frames are enough to
    // release it.
    StepFrames(2);
    Reward("Main_Menu");
    EXPECT_EQ(TZ_API::GetCurrency(), 5000);
}

TEST_F(EventsScriptTest, MarkersFollowTheStoredStreakEveryFrameAndAStoredValueOutsideItCountsAsNone) {
    // Written before the menu loads, because the test also expects the value to be logged as the
    // streak starts.
    platform::Preferences().SetInt("AdCounter", 3);
    MainMenu();
    RewardedStreak& streak = Streak();
    // Five markers cover six states: a streak of n lights the first n, and 0 lights none.
    ASSERT_EQ(streak.objectsToActivate.size(), 5u);
    auto shown = [&streak] {
        std::vector<bool> active;
        for (const auto& marker : streak.objectsToActivate) active.push_back(marker->activeSelf());
        return active;
    };
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "adCounter3"));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    // Changed behind the component's back. One frame later the markers match, so they follow the
    // stored value and not a copy read at start.
    platform::Preferences().SetInt("AdCounter", 5);
    StepFrames(1);
    EXPECT_EQ(shown(), (std::vector<bool>(5, true)));

    // One step above the range, a negative value and the largest int, each of which must read as
    // 0.
    for (const int damaged : {6, -4, 2147483647}) {
        platform::Preferences().SetInt("AdCounter", damaged);
        // Two frames, so that a warning repeated on each frame would show up as a count of 2.
        StepFrames(2);
        EXPECT_EQ(streak.adCounter, 0) << damaged;
        EXPECT_EQ(shown(), (std::vector<bool>(5, false))) << damaged;
        const std::vector<std::string> warnings = log.Lines(platform::LogLevel::Warning);
        EXPECT_EQ(
            std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& line) { return line.find("outside 0 to 5") != line.npos; }),
            1)
            << "once per value";
        // Emptied so that the next value's warning is counted from zero.
        log.Clear();
    }
    // The store still holds 2147483647 here. Advancing from the value read as 0 gives 1, where
    // adding to the stored number would overflow.
    streak.StreakAd();
    EXPECT_EQ(platform::Preferences().GetInt("AdCounter"), 1);
}

TEST_F(EventsScriptTest, PlacementsWithoutTheirTargetGrantNothingAndOnlyTheTestDriveLatches) {
    LoadScene(scenes::kDayRaceScene);
    Reward("Main_Menu");    // not the main menu
    Reward("TripleCoins");  // the typed path's
    Reward("");
    EXPECT_FALSE(Events().rewardGranted);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);

    MainMenu();
    // The menu has no results panel, so the reward logs an error and leaves the latch open for a
    // later one that can be paid.
    Reward("Game_Over");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "TZ_UIGameOverPanel not found in the scene."));
    EXPECT_FALSE(Events().rewardGranted);
    // Switching the object off is enough to make the lookup fail, which gives a main menu without
    // a streak.
    Streak().gameObject().SetActive(false);
    Reward("Main_Menu");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "RewardedStreak not found in the scene."));
    EXPECT_FALSE(Events().rewardGranted);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
}

TEST_F(EventsScriptTest, TheResultsPanelsVideoTriplesTheRunOnce) {
    LoadScene(scenes::kDayRaceScene);
    TZ_UIGameOverPanel* panel = platform::FindObjectOfType<TZ_UIGameOverPanel>();
    ASSERT_NE(panel, nullptr);
    // The amount the video adds, set by hand so that the expected balance does not depend on
    // driving a run.
    panel->money2x = 400;
    platform::RewardedAd& ad = LoadVideo();
    panel->ShowRewardedAd();
    ASSERT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{"Game_Over"});
    ad.ReportDisplayed(ad.Info());
    ad.ReportRewarded(ad.Info(), {"coins", 1});
    ad.ReportClosed(ad.Info());
    // Arrives while the latch from the video is still held, so the balance stays at 400 and does
    // not become 800.
    Reward("Game_Over");
    EXPECT_EQ(TZ_API::GetCurrency(), 400);
    EXPECT_TRUE(Events().rewardGranted);
}

TEST_F(EventsScriptTest, TheTestDriveVideoLendsOnlyACarThatWasNotOwned) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int lent = ShowLockedCar(handler);
    platform::RewardedAd& ad = LoadVideo();
    CanvasChild("Test Drive")->GetComponent<platform::Button>()->Click();
    ASSERT_EQ(network.CallsOf(ad).shows, std::vector<std::string>{"Test_Drive"});
    // The loan follows from this report alone; the ad has not been reported closed when the checks
    // below run.
    ad.ReportRewarded(ad.Info(), {"coins", 1});
    EXPECT_TRUE(TZ_API::OwnedVehicle(lent));
    // The loan must be recorded as well as unlocked, because the record is what lets the end of
    // the drive lock the car again.
    EXPECT_EQ(TestDrives().activeTestDrives.count(lent), 1u);
    EXPECT_FALSE(CanvasChild("Test Drive")->activeSelf());
    EXPECT_TRUE(CanvasChild("Mod Selection")->activeSelf());

    const int bought = ShowLockedCar(handler);
    // Bought before the grant runs, so ModSelection meets a car that is already owned and must not
    // record it as lent.
    TZ_API::UnlockVehice(bought);
    Events().ModSelection();
    EXPECT_EQ(TestDrives().activeTestDrives.count(bought), 0u) << "its end would lock a bought car";
    EXPECT_TRUE(TZ_API::OwnedVehicle(bought));
}

TEST_F(EventsScriptTest, TheTestDriveWithoutItsMenuWarnsAndChangesNothing) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int car = ShowLockedCar(handler);
    // Children are found by name, so renaming this one makes it missing while the canvas and the
    // Test Drive button remain.
    CanvasChild("Mod Selection")->SetName("Elsewhere");
    Events().ModSelection();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Mod Selection или Test Drive не найдены."));
    EXPECT_FALSE(TZ_API::OwnedVehicle(car));
    EXPECT_TRUE(CanvasChild("Test Drive")->activeSelf());
    EXPECT_TRUE(TestDrives().activeTestDrives.empty());

    // A race scene has no menu canvas at all, which takes the earlier of the two failure paths.
    LoadScene(scenes::kDayRaceScene);
    Events().ModSelection();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "TZ_MainMenuCanvas не найден."));
}

TEST_F(EventsScriptTest, TheOKeyGrantIsADeveloperShortcutOffByDefault) {
    TZ_MainMenuHandler& handler = MainMenu();
    const int car = ShowLockedCar(handler);
    ASSERT_FALSE(Events().developerShortcuts);
    platform::Input::PressKey(platform::Key::O);
    StepFrames(1);
    // Released and stepped once, so that the second press below counts as a new one.
    platform::Input::ReleaseKey(platform::Key::O);
    StepFrames(1);
    EXPECT_FALSE(TZ_API::OwnedVehicle(car));

    Events().developerShortcuts = true;
    platform::Input::PressKey(platform::Key::O);
    StepFrames(1);
    platform::Input::ReleaseKey(platform::Key::O);
    EXPECT_TRUE(TZ_API::OwnedVehicle(car));
    EXPECT_FALSE(Events().rewardGranted) << "no video, no latch";
}

TEST_F(EventsScriptTest, ARequestWithoutAVideoWarnsAndAsksForOne) {
    MainMenu();
    platform::RewardedAd& ad = *network.rewarded();
    // Ends the pending load, so any rise in the load count must come from the request below.
    ad.ReportLoadFailed({2, "no fill"});  // nothing loading now
    const int loadsBefore = network.CallsOf(ad).loads;
    Streak().ShowRewardedStreakAd();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Advora rewarded ad is not ready for placement 'Main_Menu'."));
    EXPECT_GT(network.CallsOf(ad).loads, loadsBefore);
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
}

}  // namespace
}  // namespace game::rewards_testing
