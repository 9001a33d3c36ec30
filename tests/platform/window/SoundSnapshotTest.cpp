/*
 * Checks how the audio sources of a scene are turned into the voices of a snapshot. Each test sets
 * up sources, lets the engine run a little and captures, then reads the clip, time, gains and loop
 * flag of the voices. Sources that cannot be heard, whether stopped, held by a pause or too far
 * away, must leave no voice at all.
 */
#include "platform/window/SoundSnapshot.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/window/ClipSynthesizer.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

class SoundSnapshotTest : public ::testing::Test {
  protected:
    // The members are complete before this body runs, so the engine exists when the listener is
    // created. The listener keeps its default position, from which the distances below are
    // counted.
    SoundSnapshotTest() : clips_({horn_}) {
        GameObject& ears = GameObject::Create("Listener");
        ears.AddComponent<AudioListener>();
    }

    // The source loops so that it is still playing at a second capture. A blend of 0 ignores the
    // position and 1 makes the sound fully spatial.
    AudioSource& Source(Vec3 position, float spatialBlend) {
        GameObject& object = GameObject::Create("Speaker");
        object.transform().SetPosition(position);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.clip = horn_;
        source.loop = true;
        source.spatialBlend = spatialBlend;
        source.minDistance = 1.0f;
        source.maxDistance = 50.0f;
        source.Play();
        return source;
    }
    // Advances 0.2 s before capturing, which is well within the one-second horn, so one-shots are
    // still sounding too.
    SoundSnapshot Capture() {
        engine_.Step(0.1);
        engine_.Step(0.1);
        SoundSnapshot snapshot;
        SoundSnapshot::Capture(clips_, snapshot);
        return snapshot;
    }

    LogCapture log_;
    Engine engine_{Engine::Options{}};
    // Has to stay above clips_, which is built from this clip in the constructor.
    std::shared_ptr<const AudioClip> horn_ = std::make_shared<const AudioClip>("horn", 1.0f);
    ClipSynthesizer clips_;
};

TEST_F(SoundSnapshotTest, PlayingSourcesBecomeVoicesAtTheirPositionAndVolume) {
    AudioSource& flat = Source({}, 0.0f);
    flat.volume = 0.5f;
    const SoundSnapshot snapshot = Capture();
    ASSERT_EQ(snapshot.count, 1);
    const Voice& voice = snapshot.voices[0];
    EXPECT_EQ(voice.clip, clips_.IndexOf("horn"));
    EXPECT_NEAR(voice.time, flat.time(), 1e-6);
    EXPECT_FLOAT_EQ(voice.gainLeft, 0.5f);
    EXPECT_FLOAT_EQ(voice.gainRight, 0.5f);
    EXPECT_TRUE(voice.loop);

    flat.Stop();
    EXPECT_EQ(Capture().count, 0) << "a stopped source is not heard";
}

TEST_F(SoundSnapshotTest, SpatialSourcesPanTowardTheirSideAndFadeWithDistance) {
    Source({10.0f, 0.0f, 0.0f}, 1.0f);   // to the listener's right, 10 m
    Source({0.0f, 0.0f, 80.0f}, 1.0f);   // beyond its maximum distance
    const SoundSnapshot snapshot = Capture();
    ASSERT_EQ(snapshot.count, 1) << "the far source is silent";
    const Voice& voice = snapshot.voices[0];
    // The gain is 1 m / 10 m = 0.1, all of it on the right because the source lies straight to
    // that side.
    EXPECT_FLOAT_EQ(voice.gainRight, 0.1f) << "minimum distance over distance";
    EXPECT_FLOAT_EQ(voice.gainLeft, 0.0f);
}

TEST_F(SoundSnapshotTest, TheListenersPauseHoldsAllButTheSourcesThatIgnoreIt) {
    Source({}, 0.0f);
    AudioSource& menuSound = Source({}, 0.0f);
    menuSound.ignoreListenerPause = true;
    AudioListener::SetPaused(true);
    const SoundSnapshot snapshot = Capture();
    ASSERT_EQ(snapshot.count, 1);
    EXPECT_NE(snapshot.voices[0].key, 0u);
    AudioListener::SetPaused(false);
    // The held source was paused and not stopped, so it is heard again without another Play().
    EXPECT_EQ(Capture().count, 2);
}

TEST_F(SoundSnapshotTest, OneShotsAreVoicesOfTheirOwn) {
    AudioSource& source = Source({}, 0.0f);
    // Stops the looping sound of the source itself, so that only the one-shots are left to count.
    source.Stop();
    source.PlayOneShot(horn_, 0.5f);
    source.PlayOneShot(horn_, 0.25f);
    const SoundSnapshot snapshot = Capture();
    ASSERT_EQ(snapshot.count, 2);
    EXPECT_NE(snapshot.voices[0].key, snapshot.voices[1].key) << "two play-outs, two voices";
    EXPECT_FLOAT_EQ(snapshot.voices[0].gainLeft, 0.5f);
    EXPECT_FLOAT_EQ(snapshot.voices[1].gainLeft, 0.25f);
    // The source has loop set, but a one-shot must not take that over.
    EXPECT_FALSE(snapshot.voices[0].loop);
}

}  // namespace
}  // namespace platform
