/*
 * Checks four reward-screen components: the random daily reward and its payout, a skip button's
 * countdown, a shaking element and a label that drops into place. Steps of kFrame, 1/64 s, make a
 * whole second exactly 64 frames, so the tests can look at the very frame on which a state
 * changes. Random draws are pinned at their source where an exact amount is expected, and a time
 * scale of zero tells what runs on real time from what runs on game time.
 */
#include "game/TZ_API.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailyRewardsManager.h"
#include "rewards/RewardRevealAnimator.h"
#include "rewards/SimpleSkipButton.h"
#include "rewards/UIShaker.h"

#include "RewardsTestSupport.h"

#include <cmath>

namespace game {

namespace rewards_testing {
namespace {

using platform::GameObject;

// Turns the Euler angle into a signed one, so that a swing below zero can be compared with a
// negative limit: 355 becomes -5, while 180 stays 180.
float ZAngle(const platform::Transform& transform) {
    float z = transform.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST(DailyRewardsManagerBands, EachRollFallsInTheFirstBandThatHoldsIt) {
    // Each pair is a roll and the least amount of its band. A roll on an edge belongs to the lower
    // band: 50.0 still gives 50, while 50.01 gives 1501.
    const std::pair<float, int> cases[] = {{0.0f, 50},     {50.0f, 50},    {50.01f, 1501}, {75.0f, 1501},
                                           {75.5f, 7501},  {95.0f, 7501},  {96.0f, 15001}, {99.0f, 15001},
                                           {99.5f, 50001}, {100.0f, 50001}};
    for (const auto& [roll, least] : cases)
        EXPECT_EQ(DailyRewardsManager::BandFor(roll).least, least) << roll;
}

class RewardScreensTest : public RewardsTest {};

TEST_F(RewardScreensTest, TheRewardScreenDrawsAnAmountInItsBandShowsItAndPaysItOnce) {
    struct Case {
        float value;  // the uniform draw; the roll is a hundred times it
        int pinned;   // the amount draw, clamped into the band by the source
        int amount;
    };
    // A draw of 0.5 rolls 50 and lands in the first band, where a pinned 2000 is clamped down to
    // 1500; 0.995 rolls 99.5, where a pinned 0 is raised to 50001. The draw of 1.0 covers the very
    // end of the range, with the amount capped at 1000000.
    for (const Case& test : {Case{0.5f, 1500, 1500}, Case{0.5f, 2000, 1500}, Case{0.995f, 0, 50001},
                             Case{1.0f, 2'000'000, 1'000'000}, Case{0.8f, 7501, 7501}}) {
        platform::Random::Source().PinValue(test.value);
        platform::Random::Source().PinInt(test.pinned);
        GameObject& screen = GameObject::Create("RewardScreen");
        // The object stays inactive while its component is added and linked, so the text and the
        // screen are in place before the manager first runs. RewardScreen is the manager's own
        // object, which is why claiming ends with it inactive.
        screen.SetActive(false);
        DailyRewardsManager& manager = screen.AddComponent<DailyRewardsManager>();
        manager.rewardSummText = GameObject::Create("Amount").AddComponent<platform::Text>();
        manager.RewardScreen = screen;
        screen.SetActive(true);
        engine().Step(kFrame);
        EXPECT_EQ(manager.Reward(), test.amount) << test.value;
        EXPECT_EQ(manager.rewardSummText->text(), std::to_string(test.amount));
        // The balance is compared as a difference because the payouts of earlier cases stay in it.
        const int before = TZ_API::GetCurrency();
        manager.ClaimReward();
        EXPECT_EQ(TZ_API::GetCurrency(), before + test.amount);
        EXPECT_FALSE(screen.activeSelf());
    }
    // Unpinned draws stay inside the bands.
    for (int draw = 0; draw < 200; ++draw) {
        // Nothing is linked and no frame is stepped: the draw is called directly, so only the
        // amount is under test.
        DailyRewardsManager& manager = GameObject::Create("Screen").AddComponent<DailyRewardsManager>();
        manager.GenerateReward();
        EXPECT_GE(manager.Reward(), 50);
        EXPECT_LE(manager.Reward(), 1'000'000);
    }
}

class SimpleSkipButtonTest : public RewardsTest {
  protected:
    // The host is activated last, once button and label are linked, because activation starts the
    // countdown: the tests expect the label to read SKIP 5 before a frame has been stepped.
    SimpleSkipButtonTest() {
        GameObject& host = GameObject::Create("Skip");
        host.SetActive(false);
        skip = &host.AddComponent<SimpleSkipButton>();
        skip->skipButton = host.AddComponent<platform::Button>();
        skip->skipText = GameObject::Create("Label").AddComponent<platform::Text>();
        host.SetActive(true);
    }
    std::string Label() const { return skip->skipText->text(); }
    bool Usable() const { return skip->skipButton->interactable(); }

    SimpleSkipButton* skip = nullptr;
};

TEST_F(SimpleSkipButtonTest, CountsFiveSecondsOfRealTimeEvenWhileTheGameIsFrozen) {
    platform::Time::SetTimeScale(0.0f);
    EXPECT_EQ(Label(), "SKIP 5");
    EXPECT_FALSE(Usable());
    // The label shows the seconds left, rounded up. After 64 frames 4 s remain and it reads 4;
    // after 319 frames 1/64 s remains and it still reads 1, with the button locked. Frame 320 ends
    // the count and unlocks it.
    StepFrames(64);
    EXPECT_EQ(Label(), "SKIP 4");
    StepFrames(4 * 64 - 1);
    EXPECT_EQ(Label(), "SKIP 1");
    EXPECT_FALSE(Usable());
    engine().Step(kFrame);
    EXPECT_EQ(Label(), "SKIP");
    EXPECT_TRUE(Usable());
    skip->skipButton->Click();
    EXPECT_FALSE(skip->gameObject().activeSelf());

    // Shown again: a fresh countdown, and still a single press hides it.
    skip->gameObject().SetActive(true);
    EXPECT_EQ(Label(), "SKIP 5");
    EXPECT_FALSE(Usable());
}

TEST_F(SimpleSkipButtonTest, TimeInTheBackgroundDoesNotCount) {
    StepFrames(2 * 64);
    EXPECT_EQ(Label(), "SKIP 3");
    engine().SetPresence(platform::ApplicationPresence::Background);
    // The 60 seconds away must not be taken from the count, which goes on from the 3 s it had
    // left. The one frame stepped next costs 1/64 s, about 0.016, well within the 0.05 tolerance
    // below.
    engine().SetPresence(platform::ApplicationPresence::Focused, 60.0);
    engine().Step(kFrame);
    EXPECT_EQ(Label(), "SKIP 3") << "resumed with the seconds it had left";
    EXPECT_NEAR(skip->RemainingTime(), 3.0f, 0.05f);
    StepFrames(3 * 64);
    EXPECT_EQ(Label(), "SKIP");
    EXPECT_TRUE(Usable());
}

TEST_F(SimpleSkipButtonTest, HidingAndShowingDuringTheCountdownStartsItAgain) {
    StepFrames(3 * 64);
    EXPECT_EQ(Label(), "SKIP 2");
    skip->gameObject().SetActive(false);
    StepFrames(10 * 64);
    skip->gameObject().SetActive(true);
    EXPECT_EQ(Label(), "SKIP 5");
    // Only 2 s were left when the button was hidden, so a count that merely resumed would be over
    // by now. Being still locked after 4 s shows that it began again at 5.
    StepFrames(4 * 64);
    EXPECT_FALSE(Usable());
    StepFrames(64);
    EXPECT_TRUE(Usable());
}

TEST_F(RewardScreensTest, TheShakerWobblesAboutZAndAFrozenGameHoldsItsAngle) {
    GameObject& element = GameObject::Create("Badge");
    element.AddComponent<platform::RectTransform>();
    // The start angles differ from what the shaker should leave behind: X has to drop from 20 to
    // 0, and Z has to swing about 0 and not about its old 5.
    element.transform().SetLocalEulerAngles({20.0f, 0.0f, 5.0f});
    element.SetActive(false);
    element.AddComponent<UIShaker>();
    element.SetActive(true);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 64; ++frame) {
        engine().Step(kFrame);
        const platform::Vec3 angles = element.transform().localEulerAngles();
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f) << "only the Z rotation remains";
        lowest = std::min(lowest, ZAngle(element.transform()));
        highest = std::max(highest, ZAngle(element.transform()));
    }
    // The tolerance allows for a peak that falls between two frames. Both extremes start at zero
    // and only widen, so each limit must really have been approached.
    EXPECT_NEAR(lowest, -UIShaker::kShakeMagnitude, 0.05f);
    EXPECT_NEAR(highest, UIShaker::kShakeMagnitude, 0.05f);

    platform::Time::SetTimeScale(0.0f);
    // One frame runs after the freeze before the angle is read, so the 30 frames that follow are
    // compared with a value already taken in frozen time.
    engine().Step(kFrame);
    const float held = ZAngle(element.transform());
    StepFrames(30);
    EXPECT_FLOAT_EQ(ZAngle(element.transform()), held);
}

TEST_F(RewardScreensTest, ADropFallsThreeHundredUnitsIntoPlaceWhileItFadesIn) {
    GameObject& host = GameObject::Create("Details");
    RewardRevealAnimator& reveal = host.AddComponent<RewardRevealAnimator>();
    GameObject& label = GameObject::Create("Reward");
    platform::RectTransform& rect = label.AddComponent<platform::RectTransform>();
    rect.SetAnchoredPosition({10.0f, 20.0f});
    platform::CanvasGroup& group = label.AddComponent<platform::CanvasGroup>();
    // The routine must run up to its first wait inside this call: the raised position, 20 + 300 =
    // 320, and the zero alpha are expected before any frame is stepped.
    reveal.StartRoutine(reveal.Drop(rect));
    EXPECT_EQ(rect.anchoredPosition(), (platform::Vec2{10.0f, 320.0f}));
    EXPECT_EQ(group.alpha(), 0.0f);
    float previousY = rect.anchoredPosition().y;
    // 0.4 s is 25.6 frames, so frame 26 passes the end and frame 27 is one to spare. The height
    // may hold or fall but not rise, which would catch a drop that overshoots and springs back.
    for (int frame = 0; frame < 27; ++frame) {  // 0.4 s and a frame
        engine().Step(kFrame);
        EXPECT_LE(rect.anchoredPosition().y, previousY);
        previousY = rect.anchoredPosition().y;
    }
    EXPECT_EQ(rect.anchoredPosition(), (platform::Vec2{10.0f, 20.0f}));
    EXPECT_EQ(group.alpha(), 1.0f);
}

}  // namespace
}  // namespace rewards_testing

}  // namespace game
