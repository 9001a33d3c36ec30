/*
 * Checks that the engine sound drives an AudioSource on the same car: it starts the loop, raises
 * pitch and volume with the revolutions and stops it with the engine.
 */
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/EngineSound.h"

#include "tests/support/VehicleTestSupport.h"

#include <memory>

namespace platform::testing {
namespace {

using EngineSoundTest = VehicleTest;

TEST_F(EngineSoundTest, TheNoteRisesWithTheRevolutionsAndStopsWithTheEngine) {
    BuildRoad();
    CarController& car = SpawnCar();
    AudioSource& source = car.gameObject().AddComponent<AudioSource>();
    // With playOnAwake off, the source does not start by itself, so the playing seen below is the
    // work of EngineSound.
    source.playOnAwake = false;
    source.clip = std::make_shared<const AudioClip>("engine_loop", 4.0f);
    EngineSound& sound = car.gameObject().AddComponent<EngineSound>();
    Steps(10);
    ASSERT_TRUE(source.isPlaying()) << "a running engine sounds";
    EXPECT_TRUE(source.loop);
    const float idlePitch = source.pitch;
    EXPECT_NEAR(idlePitch, sound.idlePitch, 0.3f);

    Input::PressKey(Key::W);
    ASSERT_GT(StepsUntil([&car] { return car.engineRpm() > 0.6f * car.maxEngineRpm; }, 10 * kStepsPerSecond),
              0);
    // The extra step lets the sound catch up with the revolutions that ended the wait, whichever
    // component updates first.
    Steps(1);
    Input::ReleaseKey(Key::W);
    EXPECT_GT(source.pitch, idlePitch + 0.8f) << "higher revolutions, higher note";
    EXPECT_GT(source.volume, sound.idleVolume);
    EXPECT_LE(source.pitch, sound.maxPitch);

    car.engineRunning = false;
    Steps(1);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace platform::testing
