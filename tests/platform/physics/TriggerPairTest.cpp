// The pair rule for triggers: a trigger pair is made only when a listener on either side acts on the
// other side, and every listener that does hears what it heard when every pair was made.
#include "PhysicsTestSupport.h"
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::testing {
namespace {

// What the subject-bound listeners act on.
class Marker : public Component {};

// Logs what its object hears as "step callback", for the colliders it acts on.
class TriggerLog : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { Record("enter", other); }
    void OnTriggerStay(Collider& other) override { Record("stay", other); }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }

    std::vector<std::string> heard;

  protected:
    virtual bool ActsOn(Collider&) const { return true; }

  private:
    void Record(const char* callback, Collider& other) {
        if (ActsOn(other))
            heard.push_back(std::to_string(Engine::Current().Clock().physicsSteps) + " " + callback);
    }
};

// Acts only on colliders whose root carries a Marker, and declares it.
class MarkedTriggerLog : public TriggerLog {
  public:
    using TriggerSubject = Marker;

  protected:
    bool ActsOn(Collider& other) const override {
        return other.transform().root().gameObject().GetComponent<Marker>() != nullptr;
    }
};

enum class Listener { None, Any, Marked };

class TriggerPairTest : public PhysicsTest {
  protected:
    // A car box gliding at 10 m/s along +z through a gate trigger: inside from step 34 to step 66.
    void Build(Listener gateListener, Listener carListener, bool marked) {
        gate_ = &Trigger("Gate", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 2.0f});
        car_ = &Box("Car", {0.0f, 0.0f, 0.0f}, {2.0f, 1.5f, 4.5f}, 1500.0f);
        Body(*car_).SetUseGravity(false);
        Body(*car_).SetVelocity({0.0f, 0.0f, 10.0f});
        if (marked) car_->AddComponent<Marker>();
        gateLog_ = Listen(*gate_, gateListener);
        carLog_ = Listen(*car_, carListener);
    }
    static TriggerLog* Listen(GameObject& object, Listener listener) {
        switch (listener) {
            case Listener::None:
                return nullptr;
            case Listener::Any:
                return &object.AddComponent<TriggerLog>();
            case Listener::Marked:
                return &object.AddComponent<MarkedTriggerLog>();
        }
        return nullptr;
    }
    int Pairs() { return world_.bulletWorld().getPairCache()->getNumOverlappingPairs(); }
    // Steps on to `last`, keeping the most pairs seen after a step.
    int StepTo(int last) {
        int most = 0;
        while (engine_.Clock().physicsSteps < static_cast<std::uint64_t>(last)) {
            Steps(1);
            most = std::max(most, Pairs());
        }
        return most;
    }

    GameObject* gate_ = nullptr;
    GameObject* car_ = nullptr;
    TriggerLog* gateLog_ = nullptr;
    TriggerLog* carLog_ = nullptr;
};

// What a listener that acts on every collider hears of the car's pass through the gate.
std::vector<std::string> Pass(int enter = 34) {
    std::vector<std::string> heard{std::to_string(enter) + " enter"};
    for (int step = enter + 1; step <= 66; ++step) heard.push_back(std::to_string(step) + " stay");
    heard.push_back("67 exit");
    return heard;
}

struct PairCase {
    const char* name;
    Listener gate;
    Listener car;
    bool marked;
    bool heard;
};

class TriggerPairCase : public TriggerPairTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairCase, IsMadeOnlyWhenAListenerActsOnTheOtherSide) {
    const PairCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Build(c.gate, c.car, c.marked);
    EXPECT_EQ(StepTo(80), c.heard ? 1 : 0) << "pairs made";
    for (const TriggerLog* log : {gateLog_, carLog_}) {
        if (log != nullptr) {
            EXPECT_EQ(log->heard, c.heard ? Pass() : std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, TriggerPairCase,
    ::testing::Values(PairCase{"the gate listens to any collider", Listener::Any, Listener::None, false,
                               true},
                      PairCase{"the car listens to any trigger", Listener::None, Listener::Any, false, true},
                      PairCase{"the gate listens to marked cars, the car is marked", Listener::Marked,
                               Listener::None, true, true},
                      PairCase{"the gate listens to marked cars, the car is not", Listener::Marked,
                               Listener::None, false, false},
                      PairCase{"the car listens to marked roots, the gate is not one", Listener::None,
                               Listener::Marked, true, false},
                      PairCase{"no one listens", Listener::None, Listener::None, true, false}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(TriggerPairTest, AListenerThatJoinsInsideHearsFromTheNextStep) {
    Build(Listener::None, Listener::None, false);
    EXPECT_EQ(StepTo(40), 0);
    auto& log = gate_->AddComponent<TriggerLog>();
    EXPECT_EQ(StepTo(80), 1);
    // The pair is made when the listener comes: the listener hears it begin, then the pass as before.
    EXPECT_EQ(log.heard, Pass(40));
}

TEST_F(TriggerPairTest, ASubjectThatJoinsOrLeavesARootMakesOrDropsThePair) {
    Build(Listener::Marked, Listener::None, false);
    EXPECT_EQ(StepTo(40), 0);
    Marker& marker = car_->AddComponent<Marker>();
    EXPECT_EQ(StepTo(50), 1);
    Destroy(marker);
    Steps(2);
    EXPECT_EQ(StepTo(80), 0) << "gone with its subject";
    std::vector<std::string> heard = Pass(40);
    heard.resize(11);  // to the step of the frame at whose end the marker went
    EXPECT_EQ(gateLog_->heard, heard);
}

TEST_F(TriggerPairTest, ABodyMovedUnderAnotherRootIsHeardAsItsNewRootSays) {
    Build(Listener::Marked, Listener::None, false);
    GameObject& mount = GameObject::Create("Mount");
    car_->transform().SetParent(&mount.transform());
    GameObject& holder = GameObject::Create("Holder");
    holder.AddComponent<Marker>();
    EXPECT_EQ(StepTo(40), 0);
    // The car's own parent stays: only its root changes.
    mount.transform().SetParent(&holder.transform());
    EXPECT_EQ(StepTo(41), 1) << "the car's new root carries the subject";
    EXPECT_EQ(gateLog_->heard, std::vector<std::string>{"40 enter"});
}

}  // namespace
}  // namespace platform::testing
