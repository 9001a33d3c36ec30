/*
 * Checks that the countdown label sets its animator trigger when the session announces its
 * countdown, first in a full race scene timed to the frame and then on a bare object with the
 * event raised by hand.
 */
#include "platform/ui/Animator.h"
#include "race/TZ_UICountDown.h"
#include "scenes/RaceHud.h"

#include "tests/support/RaceTestSupport.h"
#include <gtest/gtest.h>

namespace game {

namespace {

using race_testing::kFrame;

// The countdown label of a full race scene: the session counts down 4 s from its start.
class TZ_UICountDownTest : public race_testing::RaceSceneTest {
  protected:
    TZ_UICountDownTest() {
        // The scene is registered under a name with a function that builds it, so LoadRace can
        // load it like any other scene.
        engine.Scenes().AddToBuild("HudRace", [] {
            scenes::BuildRaceScene(TZ_GamePlayHandler::DayOrNight::Day);
            scenes::BuildRaceHud();
        });
    }
};

TEST_F(TZ_UICountDownTest, FiresCountOnceWhenTheSessionStartsItsCountdown) {
    TZ_GamePlayHandler& session = LoadRace("HudRace");
    auto* countDown = platform::FindObjectOfType<TZ_UICountDown>();
    ASSERT_NE(countDown, nullptr);
    const platform::Animator& animator = *countDown->GetComponent<platform::Animator>();
    EXPECT_EQ(animator.TriggerCount(TZ_UICountDown::kTrigger), 0) << "the scene is built, not started";

    engine.Step(kFrame);
    EXPECT_EQ(animator.TriggerCount(TZ_UICountDown::kTrigger), 1);
    EXPECT_TRUE(animator.IsTriggerSet(TZ_UICountDown::kTrigger));
    EXPECT_FALSE(session.gameStarted);

    // The animation shows the 4 s the session counts before handing over the car.
    StepFrames(4 * 64 - 1);
    // The first step started the countdown. 255 more frames leave it running and the next one ends
    // it: 256 / 64 = 4 s.
    EXPECT_FALSE(session.gameStarted);
    StepFrames(1);
    EXPECT_TRUE(session.gameStarted);
    EXPECT_EQ(animator.TriggerCount(TZ_UICountDown::kTrigger), 1);
}

TEST_F(TZ_UICountDownTest, WithoutAnAnimatorItWarnsAndTheRaceGoesOn) {
    platform::GameObject& object = platform::GameObject::Create("Bare countdown");
    object.AddComponent<TZ_UICountDown>();
    // This test loads no race, so the event is raised directly.
    TZ_GamePlayHandler::OnCountDownStarted().Raise();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no animator"));

    object.SetActive(false);
    // The first warning has to go, or the next check would find it again.
    log.Clear();
    TZ_GamePlayHandler::OnCountDownStarted().Raise();
    EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "no animator")) << "unsubscribed when disabled";
}

}  // namespace

}  // namespace game
