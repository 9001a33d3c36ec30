/*
 * Drives a follow camera through its stages by stepping whole frames and comparing its position,
 * angles and field of view with worked-out values. A camera is made first, then a car is spawned,
 * which starts a timed intro; after that the camera follows from behind or from the hood marker,
 * and once the player dies it glides on by itself. Camera switches are requests that take effect
 * over the following frames, so the number of frames stepped between checks matters.
 */
#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_CarCamera.h"

#include "tests/support/HudTestSupport.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game {

namespace {

using hud_testing::kFrame;
using hud_testing::kFramesPerSecond;
using platform::Vec3;

constexpr int kIntroFrames = 96;  // 1.5 s of 1/64 s frames
constexpr float kChaseHeight = 8.5f / 3.0f;
constexpr float kChaseBack = 12.0f / 1.75f;

// Adds a camera and a car moving at constant velocity to the shared HUD fixture. The fixture has
// no gravity, so the car keeps its height and its position stays easy to predict.
class TZ_CarCameraTest : public hud_testing::HudTest {
  protected:
    // Passes the tuning text on, so a derived fixture can run the same helpers with other
    // settings.
    explicit TZ_CarCameraTest(std::string_view tuning = hud_testing::kTuning) : HudTest(tuning) {}

    TZ_CarCamera& MakeCamera() {
        platform::GameObject& object = platform::GameObject::Create("Main Camera");
        object.SetTag("MainCamera");
        object.AddComponent<platform::Camera>();
        object.AddComponent<platform::AudioListener>();
        return object.AddComponent<TZ_CarCamera>();
    }

    // A car driving along +z at 20 units per second, spawned before the first frame.
    TZ_PlayerHandler& SpawnDrivingCar(bool withHoodMarker = true) {
        TZ_PlayerHandler& player = MakePlayer(withHoodMarker);
        player.GetComponent<platform::RigidBody>()->SetVelocity({0.0f, 0.0f, 20.0f});
        Spawn(player);
        return player;
    }

    // The height is a world height and is not added to the car's own y. For a car at (0, 1, 30)
    // the camera belongs at about (0, 2.83, 23.14).
    Vec3 ChasePosition(const TZ_PlayerHandler& player) const {
        const Vec3 car = player.transform().position();
        return {car.x, kChaseHeight, car.z - kChaseBack};
    }

    // The car moves in physics steps, so some frames see no car movement; returns a frame's non-zero step.
    float StepUntilTheCameraMoved(const TZ_CarCamera& camera) {
        // A physics step is 0.02 s and a frame 1/64 s, so now and then a frame holds no step and
        // the camera's last movement is 0. Four frames span 0.0625 s, enough for at least three
        // steps.
        for (int frame = 0; frame < 4 && camera.currentT <= 0.0f; ++frame) StepFrames(1);
        EXPECT_GT(camera.currentT, 0.0f);
        return camera.currentT;
    }

    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(TZ_CarCameraTest, MovesItsListenerOntoAChildThatRidesBesideTheCar) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    // An x of 3 differs from the intro's 2 and from the origin, so a listener left at either place
    // would fail the last check.
    player.transform().SetPosition({3.0f, 1.0f, 0.0f});
    StepFrames(kIntroFrames + 10);

    EXPECT_EQ(camera.GetComponent<platform::AudioListener>(), nullptr);
    ASSERT_TRUE(camera.audioListener);
    EXPECT_EQ(camera.audioListener->name(), "Audio Listener");
    EXPECT_EQ(camera.audioListener->transform().parent(), &camera.transform());
    EXPECT_EQ(platform::AudioListener::Active(),
              camera.audioListener->GetComponent<platform::AudioListener>());
    const Vec3 cameraPosition = camera.transform().position();
    ExpectNear(camera.audioListener->transform().position(),
               {player.transform().position().x, cameraPosition.y, cameraPosition.z});
}

TEST_F(TZ_CarCameraTest, IntroCreepsAlongZForOneAndAHalfSecondsWhateverTheCarDoes) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    // Replaces the spawn velocity with a faster, slanted one: the intro's path must depend on time
    // and not on the car.
    player.GetComponent<platform::RigidBody>()->SetVelocity({7.0f, 0.0f, 40.0f});

    StepFrames(kIntroFrames - 1);
    // The path starts at z 55 and gains 3 units per second, so 95 frames lead to 55 + 3 * 95 / 64,
    // about 59.45.
    ExpectNear(camera.transform().position(),
               {2.0f, 1.0f, 55.0f + 3.0f * (kIntroFrames - 1) / kFramesPerSecond});
    EXPECT_NEAR(camera.transform().eulerAngles().y, 320.0f, 1e-3f) << "the intro keeps its -40 degree yaw";

    // The 96th frame completes 1.5 s and puts the camera straight at the chase position, with no
    // blend in between.
    StepFrames(1);
    ExpectNear(camera.transform().position(), ChasePosition(player));
}

TEST_F(TZ_CarCameraTest, WithoutTheCarsBodyTheIntroNeverEndsAndWithoutACarNothingMoves) {
    TZ_CarCamera& idle = MakeCamera();
    StepFrames(3 * kFramesPerSecond);
    ExpectNear(idle.transform().position(), {2.0f, 1.0f, 55.0f});

    TZ_PlayerHandler& bodiless = MakePlayer(true, false);
    // The spawn sets the creep going. The three seconds before it added nothing to z, and the
    // second after it adds 3, giving 58.
    Spawn(bodiless);
    StepFrames(kFramesPerSecond);
    ExpectNear(idle.transform().position(), {2.0f, 1.0f, 55.0f + 3.0f});
}

TEST_F(TZ_CarCameraTest, ChaseViewSitsBehindAndAboveAndPitchesDownTenDegrees) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    // Five seconds past the intro let the pitch and the field of view settle before they are
    // compared.
    StepFrames(kIntroFrames + 5 * kFramesPerSecond);

    ExpectNear(camera.transform().position(), ChasePosition(player));
    const Vec3 forward = camera.transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
    // Ten degrees down gives a forward y of about -0.174.
    EXPECT_NEAR(forward.y, -std::sin(10.0f * platform::math::kDegToRad), 1e-3f);
    EXPECT_NEAR(camera.cam->fieldOfView, 55.0f, 1e-3f);
    EXPECT_EQ(camera.cameraMode, CameraMode::TPS);
}

TEST_F(TZ_CarCameraTest, ChangeCameraWrapsAtTwo) {
    TZ_CarCamera& camera = MakeCamera();
    struct Case {
        int before;
        int after;
    };
    // Valid counts are 0 and 1. Stepping past 1 returns to 0, and a count already outside that
    // range, such as 5 or -3, also lands on 0 rather than on its neighbour.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{5, 0}, Case{-3, 0}}) {
        camera.cameraSwitchCount = c.before;
        camera.ChangeCamera();
        EXPECT_EQ(camera.cameraSwitchCount, c.after) << "from " << c.before;
    }
}

TEST_F(TZ_CarCameraTest, ASwitchShowsOnTheNextFrameAndTwoPressesReturnToTheChase) {
    TZ_CarCamera& camera = MakeCamera();
    platform::GameObject& mirrors = platform::GameObject::Create("Mirrors");
    TZ_PlayerHandler& player = SpawnDrivingCar();
    StepFrames(kIntroFrames + 1);
    ASSERT_TRUE(camera.mirrors) << "found at spawn";

    // The vehicle platform's change-camera input asks the same as the pause menu's button.
    platform::Vehicles::RequestChangeCamera();
    StepFrames(1);
    EXPECT_EQ(camera.cameraMode, CameraMode::FPS);
    // The mode changes one frame before the view does: on this frame the camera still sits at the
    // chase position and the mirrors are still hidden. They follow the view, not the mode field.
    ExpectNear(camera.transform().position(), ChasePosition(player));
    EXPECT_FALSE(mirrors.activeSelf());

    StepFrames(1);
    // The added vector is the marker's local position. The car is not rotated, so it can be added
    // in world axes.
    ExpectNear(camera.transform().position(), player.transform().position() + Vec3{0.0f, 0.75f, 0.4f});
    EXPECT_TRUE(mirrors.activeSelf());

    // The field of view blends from 55 toward 65, so it needs time to arrive and gets a wider
    // tolerance than the positions.
    StepFrames(3 * kFramesPerSecond);
    EXPECT_NEAR(camera.cam->fieldOfView, 65.0f, 1e-2f);

    camera.ChangeCamera();
    // One frame takes the request, the second places the camera.
    StepFrames(2);
    EXPECT_EQ(camera.cameraMode, CameraMode::TPS);
    ExpectNear(camera.transform().position(), ChasePosition(player));
    EXPECT_FALSE(mirrors.activeSelf());
}

TEST_F(TZ_CarCameraTest, ACarWithoutAHoodMarkerFallsBackToTheChase) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar(false);
    StepFrames(kIntroFrames + 1);
    EXPECT_FALSE(camera.hoodCam);

    camera.ChangeCamera();
    StepFrames(1);
    EXPECT_EQ(camera.cameraMode, CameraMode::FPS) << "the request is taken before the view is tried";
    StepFrames(1);
    // Three frames in turn: the first accepts FPS, the second finds no marker and resets both the
    // count and the mode, and the third is back at the chase position. Resetting the count makes
    // the next press ask for the hood again.
    EXPECT_EQ(camera.cameraSwitchCount, 0);
    EXPECT_EQ(camera.cameraMode, CameraMode::TPS);
    StepFrames(1);
    ExpectNear(camera.transform().position(), ChasePosition(player));
}

TEST_F(TZ_CarCameraTest, AfterTheCrashItGlidesOnByTheLastStepOnlyWhileTheGameRuns) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    StepFrames(kIntroFrames + kFramesPerSecond);
    // Read before the death, since this is the step the glide must repeat. At 20 units per second
    // one physics step moves the car 0.4.
    const float step = StepUntilTheCameraMoved(camera);

    Die(player);
    // With the body stopped, any further camera movement must come from the glide. Ten frames at
    // 0.4 add 4 units.
    player.GetComponent<platform::RigidBody>()->SetVelocity({});
    EXPECT_TRUE(camera.gameover);
    const float z0 = camera.transform().position().z;
    StepFrames(10);
    EXPECT_NEAR(camera.transform().position().z, z0 + 10.0f * step, 1e-3f)
        << "the car stopped, the camera did not";

    platform::Time::SetTimeScale(0.0f);
    StepFrames(10);
    EXPECT_NEAR(camera.transform().position().z, z0 + 10.0f * step, 1e-3f)
        << "frozen: the camera stands still";
}

TEST_F(TZ_CarCameraTest, AFloatingOriginShiftMakesOneStepNegativeWhichTheGlideTakesAsZero) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    StepFrames(kIntroFrames + kFramesPerSecond);
    const float step = StepUntilTheCameraMoved(camera);
    Die(player);

    // The shift moves the camera back between two frames; that frame still glides by the last step.
    camera.transform().Translate({0.0f, 0.0f, -1000.0f}, platform::Space::World);
    // Taken after the shift, so the checks below measure just what the glide adds.
    const float shifted = camera.transform().position().z;
    StepFrames(1);
    EXPECT_NEAR(camera.transform().position().z, shifted + step, 1e-3f);
    EXPECT_LT(camera.currentT, 0.0f);
    // A negative step followed as it stands would carry the camera backwards on each frame; z
    // holding still shows it is clamped.
    StepFrames(5);
    EXPECT_NEAR(camera.transform().position().z, shifted + step, 1e-3f) << "the negative step is taken as 0";
}

// The car slides purely sideways, so the sideways speed in the camera's axes stays about 4.
TEST_F(TZ_CarCameraTest, HoodViewTiltsWithSidewaysSliding) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    StepFrames(kIntroFrames);
    camera.ChangeCamera();
    player.GetComponent<platform::RigidBody>()->SetVelocity({4.0f, 0.0f, 0.0f});
    StepFrames(2 * kFramesPerSecond);

    // Half a degree of yaw and of opposite roll per unit of sideways speed.
    const Vec3 angles = camera.transform().eulerAngles();
    // A sideways speed of 4 gives 2 degrees of yaw and -2 of roll, which reads as 358. Two seconds
    // let the tilt settle to within 0.05.
    EXPECT_NEAR(angles.y, 2.0f, 0.05f);
    EXPECT_NEAR(angles.z, 358.0f, 0.05f);
}

// Turns the tilt off through the tuning asset. This text replaces the default tuning whole, so the
// clip names and the traffic layer are absent here.
class TZ_CarCameraNoTiltTest : public TZ_CarCameraTest {
  protected:
    TZ_CarCameraNoTiltTest() : TZ_CarCameraTest(R"({"_tiltCamera": false})") {}
};

TEST_F(TZ_CarCameraNoTiltTest, HoodViewOnlyBlendsTowardStraightAhead) {
    TZ_CarCamera& camera = MakeCamera();
    TZ_PlayerHandler& player = SpawnDrivingCar();
    StepFrames(kIntroFrames);
    camera.ChangeCamera();
    // The same slide turns the view by 2 degrees when tilt is on, so ending within 0.01 of
    // straight ahead shows that it has no effect here.
    player.GetComponent<platform::RigidBody>()->SetVelocity({4.0f, 0.0f, 0.0f});
    // Sixteen frames, a quarter second: early enough that part of the chase view's ten degree
    // pitch must remain.
    StepFrames(kFramesPerSecond / 4);
    EXPECT_GT(platform::math::Angle(camera.transform().rotation(), platform::math::Identity()), 1.0f)
        << "the chase pitch is still being blended away";
    StepFrames(5 * kFramesPerSecond);
    EXPECT_LT(platform::math::Angle(camera.transform().rotation(), platform::math::Identity()), 0.01f);
}

}  // namespace

}  // namespace game
