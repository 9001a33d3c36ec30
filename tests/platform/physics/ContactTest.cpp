/*
 * Checks what components hear from the physics world when colliders meet: collision and trigger
 * callbacks, their counts and impulses, and how layers, parenting, exceptions and deactivation
 * change them. A typical test places its boxes, adds probes to them, then advances the engine in
 * steps of 0.02 s and compares what the probes gathered with numbers worked out from speeds and
 * box sizes. Positions, sizes and step counts therefore belong together: altering one shifts the
 * step at which a contact starts or ends.
 */
#include "platform/core/Log.h"

#include "PhysicsTestSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform::testing {
namespace {

// Counts what its object hears and keeps the last collision.
class ContactProbe : public Component {
  public:
    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        // An empty contact list stands for "nothing kept yet", so later enters leave the first
        // impact alone. An enter that came without contacts would be replaced by the next one.
        if (firstImpact.contacts().empty()) firstImpact = collision;
        peakImpulse = std::max(peakImpulse, collision.impulseMagnitude());
    }
    void OnCollisionStay(const Collision& collision) override {
        ++stays;
        // Stays count towards the peak too, since a crash may take its largest impulse in a step
        // after the first touch.
        peakImpulse = std::max(peakImpulse, collision.impulseMagnitude());
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        lastOther = &other;
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }

    int enters = 0, stays = 0, exits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    float peakImpulse = 0.0f;
    Collision firstImpact;
    // Held for comparing addresses; the probe does not own the collider.
    Collider* lastOther = nullptr;
};

// Fails in both enter callbacks and leaves the other four to the base class. This serves the test
// of how exceptions are handled and, through the class below, the test of which callbacks count as
// overridden.
class Thrower : public Component {
  public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("handler failed"); }
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler failed"); }
};

// Adds one callback to a class that already handles two.
class ExitingThrower : public Thrower {
  public:
    void OnTriggerExit(Collider&) override {}
};

class ContactTest : public PhysicsTest {
  protected:
    // A 1500 kg car box on a frictionless plane, moving at `speed` along `direction`.
    GameObject& Car(Vec3 position, Vec3 velocity) {
        GameObject& car = Box("Car", position, {2.0f, 1.5f, 4.5f}, 1500.0f);
        car.GetComponent<BoxCollider>()->SetFriction(0.0f);
        // There is no floor under the car, so with gravity it would drop about 1.8 m in the 30
        // steps of an impact test and meet the wall off centre.
        Body(car).SetUseGravity(false);
        Body(car).SetVelocity(velocity);
        return car;
    }
};

// One crash: where the car starts, how it moves, how long the wall is along z, and the bounds in
// N*s for the largest impulse of any step.
struct Impact {
    const char* name;
    Vec3 carPosition;
    Vec3 velocity;
    float wallLength;
    float minImpulse;
    float maxImpulse;
};

class ImpactTest : public ContactTest, public ::testing::WithParamInterface<Impact> {};

// Head-on, the car's front starts at z = -4 + 2.25 = -1.75 and the wall's face is at -1, so 0.75 m
// are covered at 0.6 m a step and contact comes in the second step. In the swipe, the car's side
// is at x = -1.6 and the wall's at -1.5, so the gap of 0.1 m closes in about 5 steps. The car then
// runs 18 m in all, which the 60 m wall outlasts.
TEST_P(ImpactTest, ImpulseTellsHardCrashesFromGrazes) {
    const Impact& test = GetParam();
    GameObject& wall = Box("Wall", {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, test.wallLength});
    GameObject& car = Car(test.carPosition, test.velocity);
    auto& probe = car.AddComponent<ContactProbe>();
    auto& wallProbe = wall.AddComponent<ContactProbe>();
    Steps(30);
    std::printf("[ impulse ] %s: first contact %.1f N*s, peak %.1f N*s\n", test.name,
                probe.firstImpact.impulseMagnitude(), probe.peakImpulse);
    // One enter for the whole crash: a contact that lasts over several steps must go on as stays.
    // The checks below also rely on a first impact having been kept.
    ASSERT_EQ(probe.enters, 1);
    EXPECT_EQ(wallProbe.enters, 1);
    EXPECT_GE(probe.peakImpulse, test.minImpulse);
    EXPECT_LE(probe.peakImpulse, test.maxImpulse);
    const Collision& hit = probe.firstImpact;
    EXPECT_EQ(hit.gameObject.Get(), &wall);
    // The wall has a collider but no body, so the other side's body is empty while its object is
    // still given.
    EXPECT_FALSE(hit.rigidBody);
    EXPECT_EQ(hit.thisCollider.Get(), car.GetComponent<BoxCollider>());
    ASSERT_GT(hit.contactCount(), 0);
    // The wall pushes the car back the way it came.
    EXPECT_LT(glm::dot(hit.impulse, test.velocity), 0.0f);
    // The normal points from the wall towards the car. In the swipe it lies along -x, so the
    // product with (1, 0, 30) is just -1, yet still negative.
    EXPECT_LT(glm::dot(hit.contacts().front().normal, test.velocity), 0.0f);
    // Both cases move at 30 m/s along z, and the value must be the speed before the contact took
    // it away: head-on the car has lost it once the step is solved. The sign is that of the car's
    // own motion past the wall.
    EXPECT_NEAR(hit.relativeVelocity.z, 30.0f, 1e-3f);
}

// Head-on: 1500 kg at 30 m/s stopped by a fixed box, about 45000 N*s. Swipe: the same car drifting
// into a long wall at 1 m/s sideways while running along it at 30 m/s.
std::string ImpactName(const ::testing::TestParamInfo<Impact>& impact) {
    std::string name = impact.param.name;
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "side
    // swipe" becomes "side_swipe". The cast is needed because isalnum is undefined for negative
    // char values.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Cars, ImpactTest,
    ::testing::Values(Impact{"head-on", {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 30.0f}, 2.0f, 30000.0f, 60000.0f},
                      Impact{"side swipe", {-2.6f, 0.0f, -10.0f}, {1.0f, 0.0f, 30.0f}, 60.0f, 1.0f, 3000.0f}),
    ImpactName);

// The crate starts exactly on the ground, so the first of the 50 steps gives the enter and the
// other 49 a stay each; a step that enters does not stay as well. Holding 1000 kg for one step
// takes 1000 * 9.81 * 0.02 = 196.2 N*s, and the margin of 60 leaves room for the solver settling.
TEST_F(ContactTest, RestingBoxStaysInContactWithWeightTimesStepAsImpulse) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1000.0f);
    auto& probe = crate.AddComponent<ContactProbe>();
    Steps(50);
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 0);
    EXPECT_EQ(probe.stays, 49);
    EXPECT_NEAR(probe.peakImpulse, 1000.0f * 9.81f * 0.02f, 60.0f);
    // Lifted to y = 5, the crate's bottom is 4.5 m above the ground, so a single step must end the
    // contact.
    crate.transform().SetPosition({0.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(probe.exits, 1);
}

TEST_F(ContactTest, TriggerReportsEnterStayEveryStepAndExitToBothSides) {
    GameObject& gate = Trigger("Gate", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 2.0f});
    GameObject& car = Car({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    auto& carProbe = car.AddComponent<ContactProbe>();
    auto& gateProbe = gate.AddComponent<ContactProbe>();
    // Front reaches the gate's near face (z 9) at t = 0.675 s; the back leaves its far face (z 11) at 1.325
    // s.
    Steps(33);
    EXPECT_EQ(carProbe.triggerEnters, 0);
    Steps(2);
    EXPECT_EQ(carProbe.triggerEnters, 1);
    EXPECT_EQ(gateProbe.triggerEnters, 1);
    EXPECT_EQ(carProbe.lastOther, gate.GetComponent<BoxCollider>());
    EXPECT_EQ(gateProbe.lastOther, car.GetComponent<BoxCollider>());
    Steps(40);
    EXPECT_EQ(carProbe.triggerEnters, 1);
    EXPECT_EQ(carProbe.triggerExits, 1);
    EXPECT_EQ(gateProbe.triggerExits, 1);
    // The overlap lasts 0.65 s, or 32.5 steps, and the step of the enter gives no stay. The range
    // allows a step or two at either end.
    EXPECT_GE(carProbe.triggerStays, 30);
    EXPECT_LE(carProbe.triggerStays, 34);
    // A trigger pair must not be told as a collision as well.
    EXPECT_EQ(carProbe.enters, 0);
}

TEST_F(ContactTest, ContactsReachTheBodyObjectFromAChildCollider) {
    GameObject& car = Car({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    GameObject& sensor = GameObject::Create("Sensor");
    sensor.transform().SetParent(&car.transform(), false);
    sensor.transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    sensor.AddComponent<BoxCollider>().SetTrigger(true);
    auto& sensorProbe = sensor.AddComponent<ContactProbe>();
    auto& carProbe = car.AddComponent<ContactProbe>();
    Trigger("Coin", {0.0f, 0.0f, 6.0f}, {1.0f, 1.0f, 1.0f});
    // After 10 steps the car's own front is at 2.25 + 2 = 4.25, still short of the coin's near
    // face at 5.5, so the one enter can come from the sensor alone. Both are triggers, and such a
    // pair is reported too.
    Steps(10);
    EXPECT_EQ(sensorProbe.triggerEnters, 1);
    EXPECT_EQ(carProbe.triggerEnters, 1);  // the sensor's, heard by the body's object too
    Steps(15);
    // Events go up from a child collider to the body's object, not down: the car's own box
    // reaching the coin leaves the sensor's count as it was.
    EXPECT_EQ(sensorProbe.triggerEnters, 1);
    EXPECT_EQ(carProbe.triggerEnters, 2);  // then the car's own box
    EXPECT_EQ(sensor.GetComponent<BoxCollider>()->attachedRigidBody(), &Body(car));
}

TEST_F(ContactTest, ComponentsHandleTheContactCallbacksTheirClassesOverride) {
    using CC = ContactCallback;
    GameObject& object = GameObject::Create("Listener");
    // Held as the base class, so the answer must come from the object's actual class and not from
    // the type of the reference.
    const Component& probe = object.AddComponent<ContactProbe>();
    const Component& thrower = object.AddComponent<ExitingThrower>();
    const Component& box = object.AddComponent<BoxCollider>();
    for (const CC callback : {CC::CollisionEnter, CC::CollisionStay, CC::CollisionExit, CC::TriggerEnter,
                              CC::TriggerStay, CC::TriggerExit}) {
        EXPECT_TRUE(probe.HandlesContact(callback));
        EXPECT_FALSE(box.HandlesContact(callback));
    }
    // The first two are inherited from Thrower and the third is added by the derived class; all
    // must be found.
    EXPECT_TRUE(thrower.HandlesContact(CC::CollisionEnter));
    EXPECT_TRUE(thrower.HandlesContact(CC::TriggerEnter));
    EXPECT_TRUE(thrower.HandlesContact(CC::TriggerExit));
    EXPECT_FALSE(thrower.HandlesContact(CC::CollisionStay));
    EXPECT_FALSE(thrower.HandlesContact(CC::TriggerStay));
    // A copy of the object handles what the original does.
    const GameObject& copy = Instantiate(object);
    EXPECT_TRUE(copy.GetComponent<ExitingThrower>()->HandlesContact(CC::TriggerExit));
    EXPECT_FALSE(copy.GetComponent<ExitingThrower>()->HandlesContact(CC::TriggerStay));
}

TEST_F(ContactTest, AFailingHandlerIsLoggedAndOthersStillRun) {
    LogCapture capture;
    GameObject& gate = Trigger("Gate", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    GameObject& car = Car({0.0f, 0.0f, 0.0f}, {});
    // Added ahead of the probe on the same object, so that where callbacks run in the order of the
    // components, the exception comes before the probe's turn.
    car.AddComponent<Thrower>();
    auto& carProbe = car.AddComponent<ContactProbe>();
    auto& gateProbe = gate.AddComponent<ContactProbe>();
    Steps(1);
    EXPECT_EQ(carProbe.triggerEnters, 1);
    EXPECT_EQ(gateProbe.triggerEnters, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OnTriggerEnter"));
}

TEST_F(ContactTest, LayerMatrixStopsContacts) {
    world_.SetLayerCollision(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric. The next call reads the same
    // entry with its meaning turned round, "ignored" instead of "collides".
    EXPECT_FALSE(world_.GetLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, 0.0f, 9);
    GameObject& ghost = Box("Ghost", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 8);
    GameObject& crate = Box("Crate", {3.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 10);
    Steps(50);
    // Nothing holds the ghost, so in 50 steps (1 s) it falls about 4.9 m, from 0.5 to around -4.4.
    // The crate on layer 10 shows that the ground still carries others.
    EXPECT_LT(ghost.transform().position().y, -3.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// A layer moved to between steps is taken at the next step, whichever side moves: the ghost rests on
// the ground until one of them goes to a layer the matrix keeps apart from the other, then falls.
class LayerChangeTest : public ContactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerChangeTest, TakesEffectAtTheNextStep) {
    world_.SetLayerCollision(8, 9, false);
    GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, 0.0f, 10);
    GameObject& ghost = Box("Ghost", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 8);
    Steps(20);
    ASSERT_NEAR(ghost.transform().position().y, 0.5f, 0.05f);
    if (GetParam()) {
        ground.SetLayer(9);
    } else {
        ghost.SetLayer(9);
        // The ground has to leave layer 10 here, because 8 with 9 is the one pair switched off;
        // the ghost on 9 would still rest on a ground on 10.
        ground.SetLayer(8);
    }
    Steps(50);
    EXPECT_LT(ghost.transform().position().y, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(EachSide, LayerChangeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& side) {
                             return std::string(side.param ? "TheGroundMoves" : "TheBodyMoves");
                         });

// The container stays the root of car and skid throughout, so the change shows only in the parents
// between. Joined to the car, the skid lands with its centre at 0.5 and the car 2 m above it, at
// 2.5. Left behind as a static box at y = 3, it would stop the car at 4; without any collider, the
// car would end at 0.5.
TEST_F(ContactTest, AStaticColliderWhoseHolderGoesUnderABodyOfTheSameRootBecomesPartOfIt) {
    GameObject& container = GameObject::Create("Container");
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject& car = Box("Car", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    car.transform().SetParent(&container.transform());
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetParent(&container.transform());
    Box("Skid", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).transform().SetParent(&holder.transform());
    Steps(1);
    // Two metres under the car, it now holds the car up off the ground.
    holder.transform().SetParent(&car.transform());
    Steps(100);
    EXPECT_NEAR(car.transform().position().y, 2.5f, 0.05f);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// Switches its object off as soon as it enters a trigger.
class LeaveOnTrigger : public Component {
  public:
    void OnTriggerEnter(Collider&) override {
        ++entries;
        // Switching off happens inside the callback, while the step's contacts are still being
        // handed out.
        gameObject().SetActive(false);
    }
    int entries = 0;
};

// The car spans x from -1 to 1 and overlaps both triggers from the start, so two enters are due in
// the same step. Whichever comes first switches the car off and the other must be dropped. Gravity
// is off to keep the car in place.
TEST_F(ContactTest, ABodyThatLeavesTheWorldInACallbackHearsNoMoreOfThatStep) {
    Physics::SetGravity({});
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 1000.0f);
    LeaveOnTrigger& leaver = car.AddComponent<LeaveOnTrigger>();
    Trigger("T1", {0.5f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Trigger("T2", {-0.5f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Steps(3);
    EXPECT_EQ(leaver.entries, 1) << "the second trigger's contact went with the body";
    EXPECT_FALSE(car.activeSelf());
}

}  // namespace
}  // namespace platform::testing
