/*
 * Drives a counting label through its whole life: GetNumber takes the number out of the text and
 * leaves "0" there, Count starts the climb back to it, and stepping the engine moves it on until
 * the component reports the end and disables itself. The fixture stops the game clock, so progress
 * seen here comes from real time. A test sets the label's text first, because GetNumber replaces
 * it.
 */
#include "game/TZ_UICountAnimation.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/FrameClock.h"
#include "platform/render/Camera.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TZ_UICountAnimationTest : public GameEngineTest {
  protected:
    TZ_UICountAnimationTest() : GameEngineTest() {
        platform::Time::SetTimeScale(0.0f);
        platform::GameObject& object = platform::GameObject::Create("Label");
        label = &object.AddComponent<platform::Text>();
        count = &object.AddComponent<TZ_UICountAnimation>();
    }

    platform::Text* label = nullptr;
    TZ_UICountAnimation* count = nullptr;
};

TEST_F(TZ_UICountAnimationTest, CountingToTwelveThousandTakesFourSecondsOfRealTimeAtTimeScaleZero) {
    label->SetText("12000");
    count->GetNumber();
    EXPECT_EQ(label->text(), "0");
    count->Count();
    // The count runs at 3000 a second: seven half-second steps make 3.5 s, and 12000 * 3.5 / 4 is
    // 10500. The eighth step lands on the target exactly.
    StepFrames(7, 0.5);
    EXPECT_EQ(label->text(), "10500");
    EXPECT_FALSE(count->endedAnimation);
    engine.Step(0.5);
    EXPECT_EQ(label->text(), "12000");
    EXPECT_TRUE(count->endedAnimation);
    EXPECT_FALSE(count->enabled());
}

TEST_F(TZ_UICountAnimationTest, TinyOrUnsetTargetsEndAtOnceShowingZero) {
    for (const char* shown : {static_cast<const char*>("0.04"), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(shown ? shown : "never read");
        // Both passes share one component, and a finished count leaves it disabled with its end
        // flag set, so that state is put back before the next pass.
        count->SetEnabled(true);
        count->endedAnimation = false;
        count->originalValue = 0.0f;
        label->SetText(shown ? shown : "");
        if (shown != nullptr) count->GetNumber();
        count->Count();
        engine.Step(kFrame);
        EXPECT_TRUE(count->endedAnimation);
        EXPECT_EQ(label->text(), "0");
    }
}

TEST_F(TZ_UICountAnimationTest, GetNumberReadsTheDeviceCultureAndLeavesOtherTextAlone) {
    struct Case {
        const char* culture;
        const char* text;
        float value;  // 0: not a number
    };
    const Case cases[] = {
        {"en-US", " 1,234.5 ", 1234.5f}, {"de-DE", "1.234,5", 1234.5f}, {"en-US", "12-", -12.0f},
        {"en-US", "+7", 7.0f},           {"en-US", "3x", 0.0f},         {"de-DE", "1,234.5", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::DeviceCalendar::SetCurrentCulture(*platform::Culture::Find(c.culture));
        // 99 is a marker that no case parses to: if it is still there after GetNumber, the text
        // was rejected and the value left untouched.
        count->originalValue = 99.0f;
        label->SetText(c.text);
        count->GetNumber();
        if (c.value != 0.0f) {
            // The expected values have exact binary forms, so plain equality is enough.
            EXPECT_EQ(count->originalValue, c.value);
            EXPECT_EQ(label->text(), "0");
        } else {
            EXPECT_EQ(count->originalValue, 99.0f);
            EXPECT_EQ(label->text(), c.text);
        }
    }
}

TEST_F(TZ_UICountAnimationTest, TheCountingSoundLoopsAndIgnoresTheListener) {
    platform::GameObject& camera = platform::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>();
    label->SetText("6000");
    count->GetNumber();
    count->Count();
    ASSERT_TRUE(count->countingAudioSource);
    platform::AudioSource& source = *count->countingAudioSource;
    EXPECT_EQ(source.gameObject().name(), "counting_points");
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.ignoreListenerPause);
    EXPECT_TRUE(source.ignoreListenerVolume);
    EXPECT_TRUE(source.isPlaying());
    // 6000 at 3000 a second lasts two seconds, which these two steps use up.
    StepFrames(2, 1.0);
    EXPECT_FALSE(source.isPlaying()) << "stopped when the count ends";
}

}  // namespace
}  // namespace race_testing

}  // namespace game
