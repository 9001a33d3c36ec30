/*
 * Checks the matrix used to draw a body between two physics steps. Bodies move at a known constant
 * velocity, so the expected position can be worked out from the step length. An empty result means
 * that there is nothing to interpolate and the body is drawn at its transform.
 */
#include "platform/window/BodyPoses.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class BodyPosesTest : public ::testing::Test {
  protected:
    // Without gravity and at 10 m/s along z, a body moves 0.2 m per step of 0.02 s and on no other
    // axis.
    RigidBody& Body(const char* name, BodyInterpolation interpolation) {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<BoxCollider>();
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetInterpolation(interpolation);
        body.SetVelocity({0.0f, 0.0f, 10.0f});
        return body;
    }

    // Members are built in the order of declaration, so the engine exists by the time Ensure()
    // runs for poses_.
    Engine engine_{Engine::Options{}};
    BodyPoses& poses_ = BodyPoses::Ensure();
};

TEST_F(BodyPosesTest, AnInterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    RigidBody& body = Body("Car", BodyInterpolation::Interpolate);
    engine_.Step(0.05);  // two steps of 0.02 s, 0.01 s left over
    const GameObject& object = body.gameObject();
    const float last = object.transform().position().z;
    const auto halfway = poses_.InterpolatedMatrix(object, 0.5f);
    ASSERT_TRUE(halfway.has_value());
    EXPECT_NEAR((*halfway)[3].z, last - 0.1f, 1e-3f) << "half of one step's 0.2 m behind";
    EXPECT_NEAR((*poses_.InterpolatedMatrix(object, 1.0f))[3].z, last, 1e-4f);
}

TEST_F(BodyPosesTest, OtherBodiesAndTeleportedOnesAreDrawnWhereTheyStand) {
    RigidBody& plain = Body("Plain", BodyInterpolation::None);
    RigidBody& moved = Body("Moved", BodyInterpolation::Interpolate);
    RigidBody& jumped = Body("Jumped", BodyInterpolation::Interpolate);
    engine_.Step(0.05);
    EXPECT_FALSE(poses_.InterpolatedMatrix(plain.gameObject(), 0.5f).has_value()) << "not interpolated";
    // No step follows this move, so the transform no longer agrees with the pose that the last
    // step left.
    moved.transform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_FALSE(poses_.InterpolatedMatrix(moved.gameObject(), 0.5f).has_value()) << "moved after the step";
    jumped.SetVelocity({0.0f, 0.0f, 2000.0f});
    // The 0.01 s left over plus 0.02 s gives one more step, with 0.01 s left again.
    engine_.Step(0.02);
    EXPECT_FALSE(poses_.InterpolatedMatrix(jumped.gameObject(), 0.5f).has_value()) << "40 m in one step";
}

}  // namespace
}  // namespace platform
