/*
 * Presses the garage arrow and checks when the ad flow starts, how it moves the menu, the screen
 * fade and the camera, and that it puts them back. A test adds the controller through AddGarage,
 * presses, steps frames until a stage is reached and reports the ad's outcome itself. The press
 * count is kept in the preferences, and the stage objects belong to the fixture. A closed ad is
 * used up, so a test that runs a second flow to its show reports a new load in between.
 */
#include "ads/GarageInterController.h"
#include "platform/audio/AudioListener.h"

#include "SafeFlowTestSupport.h"

namespace game {
namespace testing {
namespace {

class GarageInterControllerTest : public SafeFlowTest {
  protected:
    // Settings go in through configure and not through the returned reference: the cadence test
    // expects its warning to be logged by the time this returns, so the value must be set before
    // that.
    GarageInterController& AddGarage(bool withStages = false,
                                     const std::function<void(GarageInterController&)>& configure = {}) {
        return AddFlow<GarageInterController>(withStages, [&](GarageInterController& garage) {
            if (withStages) garage.garageUI = *menu;
            // The default argument is an empty std::function, and calling an empty one throws.
            if (configure) configure(garage);
        });
    }
    // Nothing steps between the presses, so they all fall in one frame and a flow started by one
    // of them gets no time to advance before the last.
    void Press(GarageInterController& garage, int times) {
        for (int press = 0; press < times; ++press) garage.ArrowClicked();
    }
    // The flow runs to its end after the ad closes.
    void FinishFlow(GarageInterController& garage) {
        // Shows() keeps growing for the same ad object, so this wait works for its first show
        // only; after an earlier show it would return at once.
        StepUntil([&] { return !Shows().empty(); }, 10.0);
        Closed("CarSelection");
        StepUntil([&] { return !garage.FlowActive(); }, 10.0);
        LoadAd();
    }
};

TEST_F(GarageInterControllerTest, EverySeventhPressStartsTheFlowAndEachPressIsStored) {
    GarageInterController& garage = AddGarage();
    Press(garage, 6);
    EXPECT_FALSE(garage.FlowActive());
    EXPECT_EQ(Stored(GarageInterController::ArrowClicksKey), 6);
    garage.ArrowClicked();
    EXPECT_TRUE(garage.FlowActive());
    // A press while the flow runs counts but starts nothing more.
    Press(garage, 6);
    // 6 + 1 + 6 = 13. The presses made during the flow move the cadence on, so the next start is
    // at press 14, not seven presses after the flow's end.
    EXPECT_EQ(Stored(GarageInterController::ArrowClicksKey), 13);
    FinishFlow(garage);
    EXPECT_EQ(AllShows(), 1u);
    garage.ArrowClicked();
    EXPECT_TRUE(garage.FlowActive()) << "press 14";

    // The next visit of the scene counts from 0 again and overwrites the stored count.
    platform::Destroy(garage.gameObject());
    Step();
    GarageInterController& next = AddGarage();
    next.ArrowClicked();
    // The key would read 15 had the new controller gone on from the stored 14, as
    // InterstitialController does with its own count.
    EXPECT_EQ(Stored(GarageInterController::ArrowClicksKey), 1);
}

// Both values need a guard: a remainder by 0 is undefined in C++, and a count that divides by 3
// also divides by -3.
TEST_F(GarageInterControllerTest, ACadenceBelowOneNeverStartsTheFlowAndWarns) {
    for (int cadence : {0, -3}) {
        log.Clear();
        GarageInterController& garage =
            AddGarage(false, [cadence](GarageInterController& g) { g.triggerEveryNClicks = cadence; });
        EXPECT_TRUE(
            log.Contains(platform::LogLevel::Warning, "triggerEveryNClicks is " + std::to_string(cadence)));
        // 30 is a multiple of 3, so a cadence of -3 taken at face value would match on the last
        // press.
        Press(garage, 30);
        EXPECT_FALSE(garage.FlowActive()) << cadence;
        EXPECT_EQ(Stored(GarageInterController::ArrowClicksKey), 30);
        platform::Destroy(garage.gameObject());
        Step();
    }
    EXPECT_EQ(AllShows(), 0u);
}

TEST_F(GarageInterControllerTest, WithAdsRemovedThePressesCountButNoFlowStarts) {
    SetRemoveAds(true);
    GarageInterController& garage = AddGarage();
    // 14 presses reach the cadence of seven twice, and the second time is the very press after
    // which the flow is checked.
    Press(garage, 14);
    EXPECT_FALSE(garage.FlowActive());
    EXPECT_EQ(Stored(GarageInterController::ArrowClicksKey), 14);
}

TEST_F(GarageInterControllerTest,
       WithoutStagesTheAdShowsAfterTheSettleAndThePauseAndTheFlowEndsAfterThePostAdPause) {
    GarageInterController& garage = AddGarage();
    Press(garage, 7);
    // 0.35 s settle (3 frames), then the 1 s pause (8 frames).
    Step(10);
    // At 0.125 s a frame the settle takes 3 frames (0.375 s) and the pause 8, so 11 in all. Ten
    // are one too few.
    EXPECT_TRUE(Shows().empty());
    Step();
    ASSERT_EQ(Shows(), (std::vector<std::string>{"CarSelection"}));
    Displayed("CarSelection");
    Closed("CarSelection");
    // The wait sees the close in the next frame, then 0.3 s (3 frames).
    Step(3);
    // One frame to see the close and three for the pause make four, so after three the flow still
    // runs.
    EXPECT_TRUE(garage.FlowActive());
    Step();
    EXPECT_FALSE(garage.FlowActive());
    EXPECT_EQ(Stored("InternalInterstitialActive"), 0) << "the garage never marks its flow";
}

// Each wait stops where one stage ends or is under way, and the checks after it look at the stage
// that must not have begun yet.
TEST_F(GarageInterControllerTest, TheStagesComeInOrderAndAreUndoneInReverse) {
    GarageInterController& garage = AddGarage(true);
    Press(garage, 7);
    EXPECT_EQ(menu->alpha(), 1.0f);
    StepUntil([&] { return menu->alpha() == 0.0f; }, 2.0);
    EXPECT_FALSE(menu->interactable());
    EXPECT_FALSE(menu->blocksRaycasts());
    EXPECT_EQ(fade->alpha(), 0.0f) << "the screen fades only after the menu";
    // Stops part-way, before full dark, so that the camera is looked at while the fade still runs.
    StepUntil([&] { return fade->alpha() >= 0.7f; }, 2.0);
    EXPECT_LT(fade->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(camera->orbit.yaw, 10.0f) << "the camera waits for the dark";
    EXPECT_TRUE(camera->orbit.autoOrbit);
    StepUntil([&] { return fade->alpha() == 1.0f; }, 2.0);
    EXPECT_FALSE(camera->orbit.autoOrbit);
    // A relative swing: 45 degrees on from where the camera stood, eased, in 0.9 s.
    float previous = camera->orbit.yaw;
    // From 10 the swing ends at 10 + 45 = 55. The condition also checks at every poll that the yaw
    // does not go back, and the exact comparison needs the swing to land on its target.
    const double swing = StepUntil(
        [&] {
            EXPECT_GE(camera->orbit.yaw, previous);
            previous = camera->orbit.yaw;
            return camera->orbit.yaw == 55.0f;
        },
        3.0);
    // 0.9 s fills 8 frames of 0.125 s, which is 1.0 s; the tolerance is two frames either way.
    EXPECT_NEAR(swing, 1.0, 0.25);
    EXPECT_TRUE(Shows().empty());
    StepUntil([&] { return !Shows().empty(); }, 2.0);
    ASSERT_EQ(Shows().size(), 1u);
    EXPECT_EQ(coverGroup->alpha(), 1.0f) << "the ad shows over the dark screen";
    Displayed("CarSelection");
    Closed("CarSelection");
    StepUntil([&] { return fade->alpha() <= 0.3f; }, 2.0);
    EXPECT_GT(fade->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(camera->orbit.yaw, 55.0f) << "the camera swings back after the light";
    StepUntil([&] { return camera->orbit.yaw == 10.0f; }, 2.0);
    EXPECT_EQ(menu->alpha(), 0.0f) << "the menu comes back last";
    StepUntil([&] { return camera->orbit.autoOrbit; }, 2.0);
    EXPECT_EQ(camera->orbit.yaw, 10.0f);
    StepUntil([&] { return !garage.FlowActive(); }, 2.0);
    EXPECT_EQ(menu->alpha(), 1.0f);
    EXPECT_TRUE(menu->interactable());
    EXPECT_TRUE(menu->blocksRaycasts());
}

TEST_F(GarageInterControllerTest, AnAbsoluteSwingJumpsToItsStartAndReturnsToThePoseBefore) {
    // Both settings are tried because the flow has to restore what it found, not simply turn the
    // orbit on.
    for (bool autoOrbit : {true, false}) {
        GarageInterController& garage = AddGarage(true, [](GarageInterController& g) {
            g.useAbsoluteOrbitX = true;
            g.orbitXStart = -30.0f;
            g.orbitXEnd = 90.0f;
        });
        // 200 lies outside the swing's range of -30 to 90, so the first change of the yaw marks
        // the jump to the start.
        camera->orbit = {200.0f, autoOrbit};
        const std::size_t shows = AllShows();
        Press(garage, 7);
        StepUntil([&] { return camera->orbit.yaw != 200.0f; }, 3.0);
        // At the swing's first step: from -30, not from where the camera stood.
        EXPECT_GE(camera->orbit.yaw, -30.0f);
        EXPECT_LT(camera->orbit.yaw, -20.0f);
        StepUntil([&] { return camera->orbit.yaw == 90.0f; }, 3.0);
        StepUntil([&] { return AllShows() > shows; }, 3.0);
        Closed("CarSelection");
        StepUntil([&] { return !garage.FlowActive(); }, 5.0);
        EXPECT_EQ(camera->orbit.yaw, 200.0f);
        EXPECT_EQ(camera->orbit.autoOrbit, autoOrbit);
        platform::Destroy(garage.gameObject());
        Step();
        LoadAd();
    }
}

TEST_F(GarageInterControllerTest, ARefusedShowRequestsALoadAndStillUndoesTheStages) {
    GarageInterController& garage = AddGarage(true);
    Interstitial().ReportLoadFailed({2, "no fill"});
    // Read after the failed load, so only requests made later count.
    const int loads = network.CallsOf(Interstitial()).loads;
    Press(garage, 7);
    StepUntil([&] { return !garage.FlowActive(); }, 15.0);
    EXPECT_EQ(AllShows(), 0u);
    EXPECT_GT(network.CallsOf(Interstitial()).loads, loads);
    // The undo must not depend on an ad having shown, or the player would be left with a dark
    // screen and no menu.
    EXPECT_EQ(menu->alpha(), 1.0f);
    EXPECT_EQ(fade->alpha(), 0.0f);
    EXPECT_EQ(camera->orbit.yaw, 10.0f);
    EXPECT_TRUE(camera->orbit.autoOrbit);
}

TEST_F(GarageInterControllerTest, ADestroyedScreenFadeOrCameraDoesNotHoldTheFlow) {
    GarageInterController& garage = AddGarage(true);
    Press(garage, 7);
    // The cut comes in the middle of the screen fade: the flow loses the object it is waiting on
    // and a camera it has not swung yet.
    StepUntil([&] { return fade->isFading(); }, 2.0);
    platform::Destroy(fade->gameObject());
    platform::Destroy(camera->gameObject());
    StepUntil([&] { return !Shows().empty(); }, 3.0);
    ASSERT_EQ(Shows().size(), 1u);
    Closed("CarSelection");
    StepUntil([&] { return !garage.FlowActive(); }, 2.0);
    EXPECT_FALSE(garage.FlowActive());
    EXPECT_EQ(menu->alpha(), 1.0f);
}

}  // namespace
}  // namespace testing
}  // namespace game
