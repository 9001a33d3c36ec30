/*
 * Checks that a trigger at the roadside pushes cars back toward the road and stops their sideways
 * slide, yaw and roll. Each test puts a weightless body inside a large trigger, gives it a known
 * motion and steps the physics. The push is measured as the distance moved in one step. A body
 * without a car controller serves as the counter-example.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarModelBuilder.h"
#include "platform/vehicle/Vehicles.h"
#include "traffic/TZ_BarrierCollisionProtector.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {

namespace {

using platform::Vec3;
using Side = TZ_BarrierCollisionProtector::CollisionSide;

constexpr float kStep = static_cast<float>(platform::FrameClock::kFixedDeltaTime);

class TZ_BarrierCollisionProtectorTest : public ::testing::Test {
  protected:
    // The box is far larger than a car, so a body that starts at its centre stays inside for the
    // whole test.
    void Barrier(Side side) {
        platform::GameObject& trigger = platform::GameObject::Create("Barrier Trigger");
        auto& box = trigger.AddComponent<platform::BoxCollider>();
        box.SetSize({20.0f, 20.0f, 40.0f});
        box.SetTrigger(true);
        trigger.AddComponent<TZ_BarrierCollisionProtector>().collisionSide = side;
    }
    // Floating inside the trigger (no gravity, no ground), sliding sideways and spinning on all axes.
    platform::RigidBody& Slide(platform::RigidBody& body) {
        body.SetUseGravity(false);
        body.SetVelocity({3.0f, 0.0f, 20.0f});
        body.SetAngularVelocity({0.4f, 1.0f, 0.7f});
        return body;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(platform::FrameClock::kFixedDeltaTime);
    }

    platform::Engine engine{{}};
};

TEST_F(TZ_BarrierCollisionProtectorTest, ACarInsideIsPushedTowardTheRoadAndLosesSlideAndYaw) {
    struct Case {
        Side side;
        float push;
    };
    // The left barrier pushes toward +x and the right one toward -x. The slide starts at +3 for
    // both, so it is once along the push and once against it.
    for (const Case c : {Case{Side::Left, 50.0f}, Case{Side::Right, -50.0f}}) {
        Barrier(c.side);
        platform::CarController* car = platform::Vehicles::Spawn(platform::CarModelBuilder::BuildTemplate({}),
                                                                 {}, platform::math::Identity(), {});
        platform::RigidBody& body = Slide(*car->rigidBody());
        Step(2);  // enter, then the first stay
        for (int step = 0; step < 5; ++step) {
            const float x = car->transform().position().x;
            Step();
            // The speed reads zero although the car moves: the slide is cleared again by the end
            // of the step, and the push shows only in the position.
            EXPECT_EQ(body.velocity().x, 0.0f);
            EXPECT_NEAR(body.velocity().z, 20.0f, 0.05f) << "forward motion stays";
            EXPECT_EQ(body.angularVelocity().y, 0.0f);
            EXPECT_EQ(body.angularVelocity().z, 0.0f);
            // The product with the starting spin of 0.4 is positive only while the pitch spin
            // keeps its direction; its size may change.
            EXPECT_GT(body.angularVelocity().x * 0.4f, 0.0f) << "pitch spin stays";
            // The acceleration acts for one step from rest along x.
            EXPECT_NEAR(car->transform().position().x - x, c.push * kStep * kStep, 1e-4f);
        }
        // Removes the barrier along with the car, since the trigger of one side would also act on
        // the car of the next. Entries can be empty, hence the check.
        for (const auto& object : engine.Objects()) {
            if (object) platform::Destroy(*object);
        }
        Step();
    }
}

TEST_F(TZ_BarrierCollisionProtectorTest, ABodyWithoutACarControllerPassesUntouched) {
    Barrier(Side::Right);
    platform::GameObject& crate = platform::GameObject::Create("Crate");
    crate.AddComponent<platform::BoxCollider>();
    platform::RigidBody& body = Slide(crate.AddComponent<platform::RigidBody>());
    Step(5);
    // The crate has the same motion inside the same kind of trigger and must keep its slide and
    // yaw, which shows that the trigger acts on cars only.
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(body.angularVelocity().y, 1.0f, 0.01f);
}

TEST_F(TZ_BarrierCollisionProtectorTest, ACarWithSeveralCollidersInsideIsPushedOncePerStep) {
    Barrier(Side::Left);
    platform::CarController* car = platform::Vehicles::Spawn(platform::CarModelBuilder::BuildTemplate({}), {},
                                                             platform::math::Identity(), {});
    // The two bumpers add colliders to the same body, at its front and rear, and both lie inside
    // the trigger.
    for (float z : {-1.5f, 1.5f}) {
        platform::GameObject& part = platform::GameObject::Create("Bumper");
        part.transform().SetParent(&car->transform(), false);
        part.transform().SetLocalPosition({0.0f, 0.0f, z});
        part.AddComponent<platform::BoxCollider>().SetSize({1.0f, 0.3f, 0.3f});
    }
    Slide(*car->rigidBody());
    Step(2);
    const float x = car->transform().position().x;
    Step();
    // The distance is that of a single push. One push for each collider would move the car a
    // multiple of it.
    EXPECT_NEAR(car->transform().position().x - x, 50.0f * kStep * kStep, 1e-4f);
}

}  // namespace

}  // namespace game
