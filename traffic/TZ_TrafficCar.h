#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ChangeCount.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "traffic/ChangingLines.h"

#include <optional>

namespace platform {
class BoxCollider;
class RigidBody;
}  // namespace platform

namespace game {

class TZ_TrafficPooling;

// A computer-driven car of the traffic pool. Each physics step it measures the free road ahead,
// derives its speed from it, drives its body toward that speed along its heading and, outside
// two-way traffic, keeps its lane and changes lane to pass a slow car. A collision makes it coast to
// a stop until the pool re-spawns it; the recovery one second after a re-spawn clears the crash and
// draws a new top speed.
class TZ_TrafficCar : public platform::Behaviour {
  public:
    TZ_TrafficCar();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // The recovery: after 1 s of game time clears the crash, the velocities and the lane change, and
    // draws the top speed from [base, 1.5 x base].
    platform::Routine ResumeAfterCrash();
    void OnReAligned();

    // Whether the neighbouring lane (-1 left, +1 right) has no traffic collider beside the car.
    bool IsSideClear(int direction);
    void CheckFrontObstacle(platform::Vec3 forward);
    void TryChangeLaneToOvertake();
    // Answer to the player's high beam: make way as for a slow car ahead.
    void ChangeLines();

    platform::Ref<platform::BoxCollider> bodyCollider;
    platform::Ref<platform::BoxCollider> triggerCollider;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float maximumSpeed = 10.0f;
    float _maximumSpeed = 10.0f;
    float desiredSpeed = 0.0f;
    float distance = 50.0f;
    platform::Quat steeringAngle = platform::math::Identity();
    platform::Ref<platform::RigidBody> rigid;
    bool crashed = false;
    // Game seconds since the last recovery, counted until they reach the protection time (from then on
    // a collision crashes the car; the count has nothing more to tell until the next recovery).
    float spawnProtection = 0.0f;

  private:
    struct SceneView;
    // Scene() and SteerAcrossLanes() are inline, defined in the source that alone calls them.
    inline const SceneView& Scene();
    const SceneView& RenewScene();
    void CheckFrontObstacle(platform::Vec3 forward, const SceneView& scene);
    void MakeTriggerVolume();
    inline void SteerAcrossLanes();
    // Steers toward the lane of changingLines, or gives the change up, among `lines` lanes.
    void ChangeLane(int lines);
    int LineCount();
    std::optional<platform::Vec3> LinePosition(int index);
    // The scene's pool, kept while it lives: the lane logic asks it every step.
    const TZ_TrafficPooling* Pool();

    platform::Ref<TZ_TrafficPooling> pool_;
    // Raised by each recovery, which starts the protection count again.
    platform::ChangeCount recoveries_;
    // The engine's view, found once: the engine keeps it as long as it lives, so as long as the car.
    SceneView* scene_ = nullptr;
    // The heading of the last step, its forward direction, and whether turning it toward heldSteering_
    // left it unchanged.
    platform::Quat heading_ = platform::math::Identity();
    platform::Vec3 forward_ = heading_ * platform::math::Forward();
    bool headingHeld_ = false;
    platform::Quat heldSteering_ = platform::math::Identity();
};

}  // namespace game
