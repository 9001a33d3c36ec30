/*
 * Checks that pressing the button on the crash screen ends the race two seconds of real time
 * later, with or without an ad in between. CrashCar asks the ad controller, if there is one, and
 * the wait starts once the ad completes; the end shows up as an event that the fixture records
 * with its frame number. The session, and the ads object where one is used, must exist before the
 * crash screen, because the controller looks for the session when it is created. At 64 frames a
 * second the two seconds are exactly 128 frames, so the tests check the frame before and the frame
 * itself.
 */
#include "game/ICrashInterstitial.h"
#include "platform/engine/FrameClock.h"
#include "race/CrashedController.h"
#include "race/TZ_PlayerHandler.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/RaceTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

namespace race_testing {
namespace {

// Stands in for the ad subsystem's controller: records the attempt and completes at once, or, as a
// real ad does, when the test closes the ad.
class FakeInterstitial : public platform::Behaviour, public ICrashInterstitial {
  public:
    void ShowInterstitialAdDirect(const std::string& placementName,
                                  std::function<void()> onComplete) override {
        // Recorded before the completion runs, so the attempt is noted whatever the callback does.
        placements.push_back(placementName);
        if (completesLater) {
            pending = std::move(onComplete);
        } else {
            onComplete();
        }
    }
    // Empties pending before the call, so the callback runs once and could store a new one. Needs
    // an ad that is still open: calling an empty std::function throws.
    void Close() { std::exchange(pending, nullptr)(); }

    // Has to be set before the press; an ad that is already showing isn't affected.
    bool completesLater = false;
    std::function<void()> pending;
    std::vector<std::string> placements;
};

struct PressCase {
    const char* what;
    bool interstitial;
    bool sessionEnabled;
};

class CrashedControllerTest : public GameEngineTest, public ::testing::WithParamInterface<PressCase> {
  protected:
    // A crash screen on its own object, as the session makes it from the template.
    CrashedController& CrashScreen() {
        platform::GameObject& screen = platform::GameObject::Create("Crash Screen");
        CrashedController& controller = screen.AddComponent<CrashedController>();
        // The screen is the controller's own object, so removing it on the press destroys the
        // controller too, and whatever is still waiting has to outlive it.
        controller.activeCrashUI = screen;
        return controller;
    }

    // Listens from the moment the fixture is built, so a finish that comes too early is caught as
    // well.
    test_support::EventRecorder<> finishes{TZ_GamePlayHandler::OnPaused()};  // the session's finishes
};

TEST_P(CrashedControllerTest, ThePressFinishesTheRaceTwoSecondsOfRealTimeLater) {
    const PressCase& c = GetParam();
    TZ_GamePlayHandler& session = platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>();
    FakeInterstitial* interstitial =
        c.interstitial ? &platform::GameObject::Create("Ads").AddComponent<FakeInterstitial>() : nullptr;
    // Lets the session run one frame while enabled, before a case may disable it.
    engine.Step(kFrame);
    session.SetEnabled(c.sessionEnabled);
    // With game time standing still, a wait in scaled time would never end, so the finish below
    // proves that real time is used.
    platform::Time::SetTimeScale(0.0f);  // frozen by the crash

    CrashedController& controller = CrashScreen();
    EXPECT_EQ(controller.gameplayHandler.Get(), &session) << "found in the scene when created";
    // Hosted on the crash screen, the wait needs the screen to stay.
    if (!c.sessionEnabled) controller.activeCrashUI = nullptr;
    // A Ref turns false once its object is destroyed, which makes the removal testable without
    // touching a dead object.
    const platform::Ref<platform::GameObject> screen = controller.gameObject();
    const std::uint64_t pressFrame = engine.Clock().frameCount;
    controller.CrashCar();
    if (interstitial != nullptr) {
        // The ad is asked for within the press itself, once, and no frame passes in between.
        EXPECT_EQ(interstitial->placements, std::vector<std::string>{"Crashed"});
    }

    // 127 frames are 1.98 s, one frame short of the wait.
    StepFrames(127);
    EXPECT_EQ(finishes.count(), 0u);
    EXPECT_EQ(static_cast<bool>(screen), !c.sessionEnabled) << "the press removes the screen";
    engine.Step(kFrame);
    EXPECT_EQ(finishes.frames(), std::vector<std::uint64_t>{pressFrame + 128});
    // The finish leaves the game frozen.
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
}

// Without an ad controller the wait starts straight from the press. The last case disables the
// session, so the wait needs another host.
INSTANTIATE_TEST_SUITE_P(Cases, CrashedControllerTest,
                         ::testing::Values(PressCase{"NoInterstitialController", false, true},
                                           PressCase{"Interstitial", true, true},
                                           PressCase{"SessionDisabled", false, false}),
                         [](const auto& test) { return std::string(test.param.what); });

// A type of its own, so that these tests get a separate list of cases instead of running with
// those above.
class CrashedControllerLateAdTest : public CrashedControllerTest {};

TEST_P(CrashedControllerLateAdTest, AnAdClosingFramesAfterThePressStillFinishesTheRace) {
    TZ_GamePlayHandler& session = platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>();
    TZ_PlayerHandler& player = platform::GameObject::Create("Player").AddComponent<TZ_PlayerHandler>();
    FakeInterstitial& interstitial = platform::GameObject::Create("Ads").AddComponent<FakeInterstitial>();
    interstitial.completesLater = true;
    engine.Step(kFrame);
    session.SetEnabled(GetParam().sessionEnabled);
    session.player = player;
    platform::Time::SetTimeScale(0.0f);

    const platform::Ref<platform::GameObject> screen = CrashScreen().gameObject();
    screen->GetComponent<CrashedController>()->CrashCar();
    // 90 frames are about 1.4 s. The finish is then due 128 frames after the closing, which is 218
    // after the press, so a wait counted from the press would come too early.
    StepFrames(90);  // the ad shows while the crash screen is gone
    EXPECT_FALSE(screen);
    EXPECT_EQ(finishes.count(), 0u);
    const std::uint64_t closeFrame = engine.Clock().frameCount;
    // Runs the completion after the crash screen and its controller are gone, so it may not rely
    // on either.
    interstitial.Close();
    StepFrames(127);
    EXPECT_EQ(finishes.count(), 0u) << "the finish waits 2 s of real time after the ad";
    engine.Step(kFrame);
    EXPECT_EQ(finishes.frames(), std::vector<std::uint64_t>{closeFrame + 128}) << "the end menu opens";
    EXPECT_EQ(session.Phase(), RacePhase::Finished);
}

// In the second case the screen is gone and the session is disabled, so neither can host the wait,
// yet the finish has to come on the same frame.
INSTANTIATE_TEST_SUITE_P(Cases, CrashedControllerLateAdTest,
                         ::testing::Values(PressCase{"SessionEnabled", true, true},
                                           PressCase{"SessionDisabled", true, false}),
                         [](const auto& test) { return std::string(test.param.what); });

using CrashedControllerAloneTest = CrashedControllerTest;

// Uses TEST_F on a fixture with parameters, so nothing here may call GetParam.
TEST_F(CrashedControllerAloneTest, WithoutASessionThePressOnlyRemovesTheScreen) {
    const platform::Ref<platform::GameObject> screen = CrashScreen().gameObject();
    screen->GetComponent<CrashedController>()->CrashCar();
    // 4 s, twice the wait, so a finish that was merely late would still be recorded.
    StepFrames(256);
    EXPECT_EQ(finishes.count(), 0u);
    EXPECT_FALSE(screen);
}

}  // namespace
}  // namespace race_testing

}  // namespace game
