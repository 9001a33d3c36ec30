/*
 * Checks how far `ReliableSpinner` and `Spinner` have turned their objects after a fixed number of
 * frames. A frame lasts 0.125 s, so the default 180 degrees a second gives 22.5 degrees a frame.
 * The tests read the spinner's own `angle()`, the transform through `AngleAbout`, or both, so a
 * counter that moves without its object would show. Time scale 0 separates unscaled time from game
 * time.
 */
#include "ads/ReliableSpinner.h"
#include "ads/Spinner.h"
#include "platform/engine/Transform.h"

#include "AdsTestSupport.h"

namespace game::testing {
namespace {

using SpinnerTest = AdsTest;

constexpr float kTolerance = 1e-3f;

// The angle, in degrees, by which `rotation` turns about `axis` (both normalised), in (-180, 180].
float AngleAbout(platform::Quat rotation, platform::Vec3 axis) {
    // The vector part of a unit quaternion is the axis times the sine of half the angle, and `w`
    // is the cosine of that half. For 45 degrees about `axis` the two are 0.383 and 0.924; `atan2`
    // gives 22.5 degrees, which the next line doubles.
    const float sine = glm::dot(platform::Vec3(rotation.x, rotation.y, rotation.z), axis);
    return 2.0f * std::atan2(sine, rotation.w) * platform::math::kRadToDeg;
}

TEST_F(SpinnerTest, ReliableSpinnerTurnsOnUnscaledTimeFromItsBaseRotation) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    object.transform().SetLocalRotation(platform::math::Euler(0.0f, 90.0f, 0.0f));
    const platform::Quat base = object.transform().localRotation();
    ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
    platform::Time::SetTimeScale(0.0f);
    Step(2);  // 0.25 s at 180 degrees a second about (0, 0, -1)
    EXPECT_NEAR(spinner.angle(), 45.0f, kTolerance);
    // Removing the base from the left leaves the turn in the object's own frame, so this holds
    // only if the spin is applied after the 90 degree base.
    const platform::Quat spun = glm::inverse(base) * object.transform().localRotation();
    EXPECT_NEAR(AngleAbout(spun, {0.0f, 0.0f, -1.0f}), 45.0f, kTolerance);
}

TEST_F(SpinnerTest, ReliableSpinnerOnScaledTimeAndWorldRotationStopsWithTheGame) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    // Inactive while the component is added, so the fields are set before it wakes.
    object.SetActive(false);
    ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
    spinner.useUnscaledTime = false;
    spinner.useLocalRotation = false;
    object.SetActive(true);
    platform::Time::SetTimeScale(0.0f);
    // On unscaled time these four frames would turn it by 90 degrees.
    Step(4);
    EXPECT_EQ(spinner.angle(), 0.0f);
    platform::Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_NEAR(AngleAbout(object.transform().rotation(), {0.0f, 0.0f, -1.0f}), 22.5f, kTolerance);
}

TEST_F(SpinnerTest, AZeroAxisTurnsAboutForward) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    object.SetActive(false);
    ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
    // A zero vector has no direction to normalise. The fallback is +Z, the reverse of the default
    // axis, so the turn is measured about +Z below.
    spinner.axis = {0.0f, 0.0f, 0.0f};
    object.SetActive(true);
    Step(1);
    EXPECT_NEAR(AngleAbout(object.transform().localRotation(), {0.0f, 0.0f, 1.0f}), 22.5f, kTolerance);
}

TEST_F(SpinnerTest, TheAngleWrapsBeyondAFullTurnKeepingItsSign) {
    struct Case {
        float speed;
        int frames;
        float expected;
    };
    // At 8 frames a second: 370 and -370 wrap to 10 and -10; exactly 360 stays.
    const std::vector<Case> cases = {
        {2960.0f, 1, 10.0f}, {-2960.0f, 1, -10.0f}, {2880.0f, 1, 360.0f}, {1440.0f, 3, 180.0f}};
    // The last case passes through the boundary: 180, then 360, which stays, then 540, which wraps
    // to 180.
    for (const Case& c : cases) {
        platform::GameObject& object = platform::GameObject::Create("Spinner");
        object.SetActive(false);
        ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
        spinner.speed = c.speed;
        object.SetActive(true);
        Step(c.frames);
        EXPECT_NEAR(spinner.angle(), c.expected, kTolerance) << c.speed << " x " << c.frames;
        platform::Destroy(object);
    }
}

TEST_F(SpinnerTest, ReEnablingRestartsFromTheRotationOfThatMoment) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
    Step(2);
    spinner.SetEnabled(false);
    const platform::Quat atDisable = object.transform().localRotation();
    spinner.SetEnabled(true);
    EXPECT_EQ(spinner.angle(), 0.0f);
    Step(1);
    // One frame past the pose at disabling must read 22.5. Had the spinner kept its first base
    // with the angle back at 0, the object would jump back and this would read -22.5.
    const platform::Quat spun = glm::inverse(atDisable) * object.transform().localRotation();
    EXPECT_NEAR(AngleAbout(spun, {0.0f, 0.0f, -1.0f}), 22.5f, kTolerance);
}

// Writes its own rotation every frame, after the spinner's update.
class Twister : public platform::Behaviour {
  public:
    void Update() override { transform().SetLocalRotation(platform::math::Euler(30.0f, 0.0f, 0.0f)); }
};

TEST_F(SpinnerTest, ARotationThatOtherCodeWritesAfterTheSpinnersUpdateIsOverwrittenLateInTheFrame) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    ReliableSpinner& spinner = object.AddComponent<ReliableSpinner>();
    object.AddComponent<Twister>();
    Step(2);
    // The twist is purely about X and would read 0 here, so a match with the spinner's 45 degrees
    // shows that the spinner wrote last.
    EXPECT_NEAR(AngleAbout(object.transform().localRotation(), {0.0f, 0.0f, -1.0f}), spinner.angle(),
                kTolerance);
    EXPECT_NEAR(spinner.angle(), 45.0f, kTolerance);
}

TEST_F(SpinnerTest, SpinnerTurnsAboutLocalZOnGameTimeOnly) {
    platform::GameObject& object = platform::GameObject::Create("Spinner");
    object.AddComponent<Spinner>();
    Step(1);
    EXPECT_NEAR(AngleAbout(object.transform().localRotation(), {0.0f, 0.0f, 1.0f}), -22.5f, kTolerance);
    platform::Time::SetTimeScale(0.0f);
    // On unscaled time these three frames would add another 67.5 degrees.
    Step(3);
    EXPECT_NEAR(AngleAbout(object.transform().localRotation(), {0.0f, 0.0f, 1.0f}), -22.5f, kTolerance);
}

}  // namespace
}  // namespace game::testing
