/*
 * Follows a panel's alpha from 0 to 1 over one second of game time, starting when its object is
 * activated. The object is built inactive, so each test picks the moment the fade begins and can
 * set the time scale beforehand.
 */
#include "game/TZ_UIFade.h"
#include "platform/engine/FrameClock.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TZ_UIFadeTest : public GameEngineTest {
  protected:
    TZ_UIFadeTest() : GameEngineTest() {
        platform::GameObject& object = platform::GameObject::Create("Panel");
        object.SetActive(false);
        group = &object.AddComponent<platform::CanvasGroup>();
        object.AddComponent<TZ_UIFade>().canvasGroup = *group;
    }

    platform::CanvasGroup* group = nullptr;
};

TEST_F(TZ_UIFadeTest, AFadeReachesFullAlphaInTheFrameAfterItsSecondOfGameTime) {
    group->gameObject().SetActive(true);
    EXPECT_EQ(group->alpha(), 0.0f);
    StepFrames(64);  // 1 s: the timer has just run out
    EXPECT_GT(group->alpha(), 0.99f);
    EXPECT_LT(group->alpha(), 1.0f);
    engine.Step(kFrame);
    EXPECT_EQ(group->alpha(), 1.0f);

    // Every enable starts over from transparent.
    group->gameObject().SetActive(false);
    group->gameObject().SetActive(true);
    EXPECT_LT(group->alpha(), 0.1f);
}

TEST_F(TZ_UIFadeTest, AFadeEnabledAtTimeScaleZeroStaysTransparentUntilTimeRuns) {
    platform::Time::SetTimeScale(0.0f);
    group->gameObject().SetActive(true);
    // 25 s of real time pass here, yet the game clock stands still and alpha must not move.
    StepFrames(100, 0.25);
    EXPECT_EQ(group->alpha(), 0.0f);
    platform::Time::SetTimeScale(1.0f);
    // Six quarter-second steps give 1.5 s of game time, enough for the full second and the closing
    // frame.
    StepFrames(6, 0.25);
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(TZ_UIFadeTest, DisablingStopsTheFade) {
    group->gameObject().SetActive(true);
    engine.Step(0.25);
    group->gameObject().GetComponent<TZ_UIFade>()->SetEnabled(false);
    // Read after disabling, so it is the value that two more seconds of stepping must leave
    // unchanged.
    const float held = group->alpha();
    StepFrames(8, 0.25);
    EXPECT_EQ(group->alpha(), held);
}

}  // namespace
}  // namespace race_testing

}  // namespace game
