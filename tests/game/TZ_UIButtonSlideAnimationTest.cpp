/*
 * Drives sliding UI elements frame by frame and checks their position, completion flag and shared
 * sound. Element() leaves a slide waiting at its off-screen start; Animate() or a re-enable then
 * sets it moving, and engine steps carry it at 500 units per 0.1 s frame. A slide can hold back
 * its end for a count-up beneath it, and another slide can wait for that end. The fixture freezes
 * game time, so progress must come from real time.
 */
#include "game/TZ_UIButtonSlideAnimation.h"
#include "game/TZ_UICountAnimation.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "platform/render/Camera.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TZ_UIButtonSlideAnimationTest : public GameEngineTest {
  protected:
    TZ_UIButtonSlideAnimationTest() : GameEngineTest() {
        platform::GameObject& camera = platform::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        platform::Time::SetTimeScale(0.0f);  // the results run while the game is frozen
    }

    // An element resting at `place`, sliding from `side`.
    TZ_UIButtonSlideAnimation& Element(const char* name, SlideFrom side, platform::Vec2 place) {
        platform::GameObject& object = platform::GameObject::Create(name);
        // The object stays inactive while it is set up, so the slide first becomes active with its
        // resting place and side already in place. Activating it earlier could record the wrong
        // origin or start from the wrong side.
        object.SetActive(false);
        object.AddComponent<platform::RectTransform>().SetAnchoredPosition(place);
        TZ_UIButtonSlideAnimation& slide = object.AddComponent<TZ_UIButtonSlideAnimation>();
        slide.slideFrom = side;
        object.SetActive(true);
        return slide;
    }

    // Reads through the slide's own rectangle reference, so it works only after the slide has been
    // activated.
    static platform::Vec2 Position(const TZ_UIButtonSlideAnimation& slide) {
        return slide.getRect->anchoredPosition();
    }
};

TEST_F(TZ_UIButtonSlideAnimationTest, EachSideStartsAtItsOffset) {
    struct Case {
        SlideFrom side;
        platform::Vec2 start;
    };
    // Only the coordinate on the sliding axis is replaced, not shifted: from Left, x becomes -2000
    // rather than 30 - 2000, and y keeps its resting -40.
    for (const Case& c :
         {Case{SlideFrom::Left, {-2000.0f, -40.0f}}, Case{SlideFrom::Right, {2000.0f, -40.0f}},
          Case{SlideFrom::Top, {30.0f, 1000.0f}}, Case{SlideFrom::Buttom, {30.0f, -1000.0f}}}) {
        const TZ_UIButtonSlideAnimation& slide = Element("Element", c.side, {30.0f, -40.0f});
        EXPECT_EQ(Position(slide), c.start);
        EXPECT_EQ(slide.originalPosition, platform::Vec2(30.0f, -40.0f));
    }
}

TEST_F(TZ_UIButtonSlideAnimationTest,
       ASlideFromTheRightArrivesAfterPointFourSecondsOfRealTimeAtTimeScaleZero) {
    TZ_UIButtonSlideAnimation& slide = Element("Button", SlideFrom::Right, {0.0f, 0.0f});
    slide.Animate();
    // Three frames cover 1500 of the 2000 units, leaving x at 500. The fourth covers the rest and
    // lands exactly on the resting place.
    StepFrames(3, 0.1);
    EXPECT_EQ(Position(slide), platform::Vec2(500.0f, 0.0f));
    EXPECT_FALSE(slide.endedAnimation);
    engine.Step(0.1);
    EXPECT_EQ(Position(slide), platform::Vec2(0.0f, 0.0f));
    EXPECT_TRUE(slide.endedAnimation);
    EXPECT_FALSE(slide.enabled()) << "a slide without a count-up switches itself off";
}

TEST_F(TZ_UIButtonSlideAnimationTest, ASlideActingWhenEnabledRestartsAndStaysOn) {
    TZ_UIButtonSlideAnimation& slide = Element("Row", SlideFrom::Left, {0.0f, 0.0f});
    // The element is already active when the flag is set, so the loop has to switch it off and on
    // for the flag to take effect.
    slide.actWhenEnabled = true;
    // The second pass shows that enabling again puts a finished slide back at its start and clears
    // its ended flag.
    for (int run = 0; run < 2; ++run) {
        slide.gameObject().SetActive(false);
        slide.gameObject().SetActive(true);
        EXPECT_EQ(Position(slide), platform::Vec2(-2000.0f, 0.0f));
        EXPECT_FALSE(slide.endedAnimation);
        StepFrames(4, 0.1);
        EXPECT_TRUE(slide.endedAnimation);
        EXPECT_TRUE(slide.enabled());
    }
}

TEST_F(TZ_UIButtonSlideAnimationTest, AChainedSlideWaitsForTheOtherSlideAndItsCountUp) {
    TZ_UIButtonSlideAnimation& first = Element("First", SlideFrom::Left, {0.0f, 0.0f});
    platform::GameObject& label = platform::GameObject::Create("Label");
    // Parenting is the only link made here between the count-up and the first slide, so the label
    // must sit beneath it.
    label.transform().SetParent(&first.transform(), false);
    label.AddComponent<platform::Text>().SetText("1500");
    TZ_UICountAnimation& count = label.AddComponent<TZ_UICountAnimation>();
    // Called after the text is set, since the label's "1500" is the figure to count up to.
    count.GetNumber();
    TZ_UIButtonSlideAnimation& second = Element("Second", SlideFrom::Top, {0.0f, 0.0f});
    second.playWhenThisEnds = first;
    // Both are told to animate at once; the second holds at its start until the first reports its
    // end.
    first.Animate();
    second.Animate();

    StepFrames(4, 0.1);  // the first slide is in place; its count starts and counts 300 in that frame
    EXPECT_FALSE(first.endedAnimation);
    EXPECT_TRUE(count.actNow);
    // After seven frames the count has had four steps of 300 and stands at 1200, so the first
    // slide is in place but not ended.
    StepFrames(3, 0.1);
    EXPECT_FALSE(first.endedAnimation);
    EXPECT_EQ(Position(second), platform::Vec2(0.0f, 1000.0f));
    engine.Step(0.1);  // the count reaches 1500 and ends the first slide; the second starts moving
    EXPECT_TRUE(first.endedAnimation);
    EXPECT_EQ(label.GetComponent<platform::Text>()->text(), "1500");
    EXPECT_EQ(Position(second), platform::Vec2(0.0f, 500.0f));
}

TEST_F(TZ_UIButtonSlideAnimationTest, SlidesShareOneSoundThatIgnoresTheListenersPause) {
    platform::AudioListener::SetPaused(true);
    TZ_UIButtonSlideAnimation& a = Element("A", SlideFrom::Left, {0.0f, 0.0f});
    TZ_UIButtonSlideAnimation& b = Element("B", SlideFrom::Right, {0.0f, 0.0f});
    a.Animate();
    b.Animate();
    ASSERT_TRUE(a.slidingAudioSource);
    // Comparing the underlying objects proves that both slides hold the same source, not two that
    // merely look alike.
    EXPECT_EQ(a.slidingAudioSource.Get(), b.slidingAudioSource.Get());
    EXPECT_EQ(a.slidingAudioSource->gameObject().name(), "label_slide");
    EXPECT_TRUE(a.slidingAudioSource->ignoreListenerPause);
    EXPECT_FALSE(a.slidingAudioSource->loop);
    engine.Step(0.1);
    EXPECT_TRUE(a.slidingAudioSource->isPlaying());
    // With the step above this makes four frames, enough for both slides to cover their 2000
    // units.
    StepFrames(3, 0.1);
    EXPECT_FALSE(b.slidingAudioSource->isPlaying()) << "stopped on arrival";
}

}  // namespace
}  // namespace race_testing

}  // namespace game
