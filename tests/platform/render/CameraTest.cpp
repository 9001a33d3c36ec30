/*
 * Checks which camera is picked as the main one and how world points map to pixels and back. Each
 * test builds its cameras as tagged objects in a fresh engine, and the projection tests set the
 * screen size before projecting, since pixel positions depend on it. The z of a screen point is
 * the signed depth along the view direction, which the way back needs to recover the world point.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    Camera& MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
        auto& object = GameObject::Create(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    }

    LogCapture log;
    // Built after the log capture and destroyed before it, so the capture covers the engine's
    // whole life.
    Engine engine{Engine::Options{}};
};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // The first three cameras each fail one condition: wrong tag, component off, object inactive.
    // "Second" qualifies too, but was made after "Main".
    MakeCamera("Untagged", "Untagged");
    Camera& disabled = MakeCamera("Off");
    disabled.SetEnabled(false);
    Camera& inactive = MakeCamera("Hidden");
    inactive.gameObject().SetActive(false);
    Camera& main = MakeCamera("Main");
    MakeCamera("Second");
    EXPECT_EQ(Camera::Main(), &main);
}

// A 90-degree camera on a 200 x 100 picture at (0, 0, -10) looking along +z.
TEST_F(CameraTest, WorldToScreenPointIsLeftHanded) {
    Camera& camera = MakeCamera("Main");
    camera.fieldOfView = 90.0f;
    Screen::Current().SetSize({200, 100});
    camera.transform().SetPosition({0, 0, -10});
    struct Case {
        std::string name;
        Vec3 world;
        Vec3 screen;
    };
    // At depth 10 the half-height is 10 * tan(45 degrees) = 10 units over 50 pixels, so one unit
    // is 5 pixels and x = 5 lands on 100 + 25 = 125. Behind the camera the depth of -10 flips the
    // offset, giving 100 - 25 = 75.
    const std::vector<Case> cases{
        {"ahead", {0, 0, 0}, {100, 50, 10}},
        {"right", {5, 0, 0}, {125, 50, 10}},
        {"left and up", {-10, 5, 0}, {50, 75, 10}},
        {"right edge", {20, 0, 0}, {200, 50, 10}},
        {"behind, to the right", {5, 0, -20}, {75, 50, -10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Vec3 screen = camera.WorldToScreenPoint(test.world);
        EXPECT_NEAR(screen.x, test.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, test.screen.y, 1e-3f);
        EXPECT_NEAR(screen.z, test.screen.z, 1e-3f);
        const Vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, test.world), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, TurnedCameraKeepsRightOnTheRight) {
    Camera& camera = MakeCamera("Main");
    Screen::Current().SetSize({100, 100});
    camera.transform().SetEulerAngles({0, 90, 0});  // now looking along +x; its right is -z
    const Vec3 ahead = camera.WorldToScreenPoint({10, 0, 0});
    const Vec3 right = camera.WorldToScreenPoint({10, 0, -1});
    EXPECT_NEAR(ahead.x, 50.0f, 1e-3f);
    EXPECT_GT(right.x, ahead.x);
    EXPECT_NEAR(right.z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
