/*
 * Checks playback by stepping the engine in fixed frames and reading the play position, so no real
 * time passes and no sound has to be heard. An AudioSource sits on a GameObject and moves forward
 * with the engine's frames, while the static AudioListener settings can hold it or scale its
 * volume. A typical test makes a source, calls Play, steps a number of frames and compares the
 * position with frames times 1/8 s.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// 1/8 s frames add up exactly, so "stops at frame k" is exact.
constexpr double kFrame = 0.125;

class AudioSourceTest : public ::testing::Test {
  protected:
    // The clip is set after the component is added, so play-on-awake finds nothing to start and a
    // test decides itself when to call Play.
    AudioSource& MakeSource(float length, bool loop = false) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.clip = std::make_shared<const AudioClip>("tone", length);
        source.loop = loop;
        return source;
    }
    void StepFrames(int count) {
        for (int frame = 0; frame < count; ++frame) engine.Step(kFrame);
    }

    LogCapture log;
    Engine engine{Engine::Options{}};
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthAndLoopKeepsPlaying) {
    AudioSource& once = MakeSource(0.5f);
    AudioSource& looped = MakeSource(0.5f, true);
    once.Play();
    looped.Play();
    StepFrames(3);
    EXPECT_TRUE(once.isPlaying());
    // Three frames make 0.375 s, still short of 0.5. The fourth reaches the length exactly, which
    // ends the clip and puts the position back to 0.
    EXPECT_FLOAT_EQ(once.time(), 0.375f);
    StepFrames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.time(), 0.0f);
    StepFrames(2);
    EXPECT_TRUE(looped.isPlaying());
    // Six frames make 0.75 s, which wraps around the 0.5 s clip to 0.25.
    EXPECT_FLOAT_EQ(looped.time(), 0.25f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisablingStops) {
    auto& object = GameObject::Create("Music");
    // The object is inactive while the component is added, so the clip is in place before the
    // source is enabled for the first time.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = std::make_shared<const AudioClip>("music", 10.0f);
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
}

// Starts its source from Update in the frame given.
class StartInFrame : public Component {
  public:
    explicit StartInFrame(std::uint64_t frame) : frame_(frame) {}
    void Update() override {
        if (Time::FrameCount() == frame_) GetComponent<AudioSource>()->Play();
    }

  private:
    std::uint64_t frame_;
};

TEST_F(AudioSourceTest, VoiceStartedDuringAFrameAdvancesFromTheNextFrame) {
    AudioSource& source = MakeSource(1.0f);
    // Play is called from Update during the second frame. That frame must not move the new voice,
    // or a sound would begin with 0.125 s already gone; the third frame is the first to count.
    source.gameObject().AddComponent<StartInFrame>(2);
    StepFrames(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(source.time(), 0.125f);
}

// The play position after four frames of 1/8 s, held or moving under the pause rules.
TEST_F(AudioSourceTest, PauseRules) {
    struct Case {
        std::string name;
        bool pauseSource;
        bool pauseListener;
        bool ignoreListenerPause;
        bool pauseApplication;
        float expectedTime;
    };
    // With nothing held, four frames give 0.5 s. The last row also ignores the listener's pause,
    // which shows that this setting does not exempt a source from the pause of the whole
    // application.
    const std::vector<Case> cases{
        {"playing", false, false, false, false, 0.5f},
        {"source paused", true, false, false, false, 0.0f},
        {"listener paused", false, true, false, false, 0.0f},
        {"listener paused, source ignores it", false, true, true, false, 0.5f},
        {"source paused, ignores listener pause", true, false, true, false, 0.0f},
        {"application paused", false, false, true, true, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AudioListener::SetPaused(test.pauseListener);
        AudioSource& source = MakeSource(2.0f);
        source.ignoreListenerPause = test.ignoreListenerPause;
        source.Play();
        if (test.pauseSource) source.Pause();
        if (test.pauseApplication) engine.SetPresence(ApplicationPresence::Background);
        StepFrames(4);
        // Only the source's own Pause ends isPlaying. A source held by the listener or the
        // application still counts as playing.
        EXPECT_EQ(source.isPlaying(), !test.pauseSource);
        // UnPause itself does not move the position, so the check below still sees where the
        // source was held.
        if (test.pauseSource) source.UnPause();
        EXPECT_FLOAT_EQ(source.time(), test.expectedTime);

        // Everything resumes where it held.
        AudioListener::SetPaused(false);
        if (test.pauseApplication) engine.SetPresence(ApplicationPresence::Focused);
        StepFrames(2);
        // Two more frames add 0.25 s to the held position: 0.5 becomes 0.75, and 0 becomes 0.25.
        // The held time is not caught up.
        EXPECT_FLOAT_EQ(source.time(), test.expectedTime + 0.25f);
        // The engine is shared by all cases, so the source is stopped before the next case makes
        // its own.
        source.Stop();
    }
}

TEST_F(AudioSourceTest, TimeScaleDoesNotHoldTheSound) {
    AudioSource& source = MakeSource(2.0f);
    source.Play();
    // A time scale of 0 stops scaled game time, yet two frames still move the sound by 0.25 s.
    Time::SetTimeScale(0.0f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST_F(AudioSourceTest, EffectiveVolume) {
    struct Case {
        float volume;
        float listenerVolume;
        bool ignoreListenerVolume;
        bool mute;
        float expected;
    };
    // Both volumes are limited before they are multiplied: 1.5 counts as 1, giving 1 x 0.5 = 0.5
    // and not 0.75, and a listener volume of -1 counts as 0. Mute wins over everything else.
    const std::vector<Case> cases{
        {0.5f, 1.0f, false, false, 0.5f}, {0.5f, 0.5f, false, false, 0.25f},
        {0.5f, 0.5f, true, false, 0.5f},  {0.5f, 0.5f, false, true, 0.0f},
        {1.5f, 0.5f, false, false, 0.5f}, {0.8f, -1.0f, false, false, 0.0f},
    };
    AudioSource& source = MakeSource(1.0f);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.volume << " x " << test.listenerVolume);
        // Every input is set in each case, so nothing carries over from the case before on the
        // shared source and listener.
        source.volume = test.volume;
        source.ignoreListenerVolume = test.ignoreListenerVolume;
        source.mute = test.mute;
        AudioListener::SetVolume(test.listenerVolume);
        EXPECT_FLOAT_EQ(source.EffectiveVolume(), test.expected);
    }
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainClipAndEndByThemselves) {
    AudioSource& source = MakeSource(4.0f);
    source.Play();
    // The clip lasts 0.25 s, which is two frames, so it ends well before the 4 s main clip.
    source.PlayOneShot(std::make_shared<const AudioClip>("click", 0.25f), 0.5f);
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(source.oneShots()[0].volumeScale, 0.5f);
    StepFrames(2);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(source.isPlaying());

    source.Stop();
    source.PlayOneShot(std::make_shared<const AudioClip>("click", 0.25f));
    // The main clip is stopped, but a running one-shot alone keeps isPlaying true until it ends.
    EXPECT_TRUE(source.isPlaying());
    StepFrames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClipAtPointRemovesItsObjectOnceTheClipHasPlayed) {
    AudioSource* source =
        AudioSource::PlayClipAtPoint(std::make_shared<const AudioClip>("crash", 0.5f), {1, 2, 3}, 0.7f);
    ASSERT_NE(source, nullptr);
    // The source is destroyed together with its object, so the end is observed through a Ref,
    // which turns false then, and not through the raw pointer.
    Ref<GameObject> object(source->gameObject());
    EXPECT_EQ(object->transform().position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    StepFrames(3);
    EXPECT_TRUE(object);
    // The fourth frame brings the clip to its full 0.5 s, and the object is gone by the end of
    // that same frame.
    StepFrames(1);
    EXPECT_FALSE(object);

    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayClipAtPoint was given no clip"));
}

TEST_F(AudioSourceTest, CopyTakesSettingsButStartsSilent) {
    AudioSource& source = MakeSource(3.0f, true);
    // Without this the copy could start by itself when it is enabled, and the test could not tell
    // that from a copied play state.
    source.playOnAwake = false;
    source.volume = 0.3f;
    source.Play();
    StepFrames(1);
    AudioSource& copy = Instantiate(source);
    EXPECT_TRUE(copy.loop);
    EXPECT_FLOAT_EQ(copy.volume, 0.3f);
    // The copy shares the clip object instead of duplicating it.
    EXPECT_EQ(copy.clip, source.clip);
    EXPECT_FALSE(copy.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlay) {
    AudioSource& source = MakeSource(1.0f);
    source.SetEnabled(false);
    // Play on a disabled source is not remembered for later; it only logs a warning that names the
    // object, here the "Speaker" from MakeSource.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource.Play on 'Speaker' ignored"));
}

}  // namespace
}  // namespace platform
