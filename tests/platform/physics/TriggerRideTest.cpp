#include "platform/physics/Physics.h"

#include "PhysicsTestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace platform::testing {
namespace {

// A trigger riding a body stands, at every sync, where the transforms from its object up to the root
// put it, whatever moved: the body by its physics or by its transform, the trigger, a transform between
// them or above the body, the body's centre of mass or the trigger's own centre.
class TriggerRideTest : public PhysicsTest {
  protected:
    // A dynamic car at z = 100 in a container, turning about its vertical axis, with a mount carrying
    // the volume ahead of it and to its side.
    void SetUp() override {
        container_ = &GameObject::Create("Container");
        car_ = &Box("Car", {0.0f, 0.0f, 100.0f}, {2.0f, 1.0f, 4.0f}, 1000.0f);
        car_->transform().SetParent(&container_->transform(), true);
        Body(*car_).SetUseGravity(false);
        Body(*car_).SetVelocity({0.0f, 0.0f, 10.0f});
        Body(*car_).SetAngularVelocity({0.0f, 1.5f, 0.0f});
        mount_ = &GameObject::Create("Mount");
        mount_->transform().SetParent(&car_->transform(), false);
        mount_->transform().SetLocalPosition({1.0f, 0.0f, 3.0f});
        volume_ = &Trigger("Volume", {}, {1.0f, 0.8f, 3.0f});
        volume_->transform().SetParent(&mount_->transform(), false);
        volume_->transform().SetLocalPosition({0.5f, 0.0f, 2.0f});
    }

    BoxCollider& Volume() { return *volume_->GetComponent<BoxCollider>(); }

    // Whether the volume the physics world holds reaches just inside each face the transforms give it,
    // and not just beyond (by a centimetre either way).
    ::testing::AssertionResult StandsWhereItsTransformsPutIt() {
        const BoxCollider& box = Volume();
        const Vec3 centre = box.worldCenter();
        const Quat rotation = box.transform().rotation();
        const Vec3 half = box.worldHalfExtents();
        const auto holds = [&](Vec3 local) {
            const auto found = Physics::OverlapBox(centre + rotation * local, Vec3{0.002f}, rotation,
                                                   kAllLayersMask, TriggerRule::Collide);
            return std::find(found.begin(), found.end(), &box) != found.end();
        };
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {-1.0f, 1.0f}) {
                Vec3 face{};
                face[axis] = side * half[axis];
                Vec3 normal{};
                normal[axis] = side;
                if (!holds(face - normal * 0.01f) || holds(face + normal * 0.01f)) {
                    return ::testing::AssertionFailure() << "the face on axis " << axis << ", side " << side
                                                         << " is not where it should be";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Steps, each followed by a sync that places the volume where its transforms now stand, checked.
    ::testing::AssertionResult RidesFor(int steps) {
        for (int step = 0; step < steps; ++step) {
            Steps(1);
            Physics::SyncTransforms();
            if (auto standing = StandsWhereItsTransformsPutIt(); !standing)
                return standing << " at step " << step;
        }
        return ::testing::AssertionSuccess();
    }

    GameObject* container_ = nullptr;
    GameObject* car_ = nullptr;
    GameObject* mount_ = nullptr;
    GameObject* volume_ = nullptr;
};

TEST_F(TriggerRideTest, FollowsATurningBodyAlignedOrTurnedOnIt) {
    EXPECT_TRUE(RidesFor(20));
    volume_->transform().SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    EXPECT_TRUE(RidesFor(20));
    mount_->transform().SetLocalEulerAngles({0.0f, -60.0f, 10.0f});
    EXPECT_TRUE(RidesFor(20));
}

TEST_F(TriggerRideTest, TakesEachChangeOnTheWayFromTheVolumeUpToTheRoot) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The uneven scales come last: nothing rides a body rigidly below one.
    const Change changes[] = {
        {"the volume moved on its mount",
         [&] {
             volume_->transform().SetLocalPosition({-0.5f, 0.2f, 4.0f});
         }},
        {"the mount moved on the car",
         [&] {
             mount_->transform().SetLocalPosition({-1.0f, 0.0f, 1.0f});
         }},
        {"the mount scaled",
         [&] {
             mount_->transform().SetLocalScale({1.5f, 1.0f, 0.5f});
         }},
        {"the car teleported",
         [&] {
             car_->transform().SetPosition({3.0f, 0.0f, 40.0f});
         }},
        {"the car turned by its transform",
         [&] {
             car_->transform().SetLocalEulerAngles({0.0f, 120.0f, 0.0f});
         }},
        {"the container turned",
         [&] {
             container_->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
         }},
        {"the container scaled evenly",
         [&] {
             container_->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"the car's centre of mass moved",
         [&] {
             Body(*car_).SetCenterOfMass({0.0f, 0.0f, 1.0f});
         }},
        {"the volume's centre moved",
         [&] {
             Volume().SetCenter({0.0f, 0.0f, -2.0f});
         }},
        {"the container scaled unevenly, the car against it (its scale in the world kept)",
         [&] {
             container_->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
             car_->transform().SetLocalScale({1.0f, 1.0f, 2.0f});
         }},
        {"the container scaled unevenly",
         [&] {
             container_->transform().SetLocalScale({2.0f, 1.0f, 0.5f});
         }},
    };
    ASSERT_TRUE(RidesFor(5));
    for (const Change& change : changes) {
        change.make();
        // Seen by a query before any step, and at every step after.
        Physics::SyncTransforms();
        EXPECT_TRUE(StandsWhereItsTransformsPutIt()) << change.what << ", before a step";
        EXPECT_TRUE(RidesFor(8)) << change.what;
    }
}

TEST_F(TriggerRideTest, AQueryWithAutoSyncSeesTheVolumeWhereItsBodyWasMoved) {
    ASSERT_TRUE(RidesFor(5));
    world_.SetAutoSyncTransforms(true);
    for (const float z : {30.0f, 60.0f}) {
        car_->transform().SetPosition({0.0f, 0.0f, z});
        EXPECT_TRUE(StandsWhereItsTransformsPutIt()) << "car moved to " << z;
        Steps(1);
        EXPECT_TRUE(StandsWhereItsTransformsPutIt()) << "a step after the car moved to " << z;
    }
}

TEST_F(TriggerRideTest, MovesWithItsBodyInTheStepItIsTeleported) {
    ASSERT_TRUE(RidesFor(5));
    // The step places the volume before Bullet moves the body on: where the teleport put the body.
    car_->transform().SetPosition({0.0f, 0.0f, -300.0f});
    const Vec3 placed = Volume().worldCenter();
    Steps(1);
    bool found = false;
    for (Collider* collider : Physics::OverlapBox(placed, {0.1f, 0.1f, 0.1f}, math::Identity(),
                                                  kAllLayersMask, TriggerRule::Collide)) {
        found = found || collider == &Volume();
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace platform::testing
