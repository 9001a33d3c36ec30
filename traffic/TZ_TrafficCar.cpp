#include "traffic/TZ_TrafficCar.h"

#include "game/IRaceSession.h"
#include "game/Seam.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "traffic/TZ_TrafficPooling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace game {

namespace {

constexpr float kLookAhead = 50.0f;
constexpr float kStopDistance = 10.0f;
constexpr float kCastRadius = 1.0f;
constexpr float kCastHeight = 0.5f;
constexpr float kSlowCarSpeed = 3.0f;
constexpr float kSlowCarDistance = 20.0f;
constexpr float kArrivalTolerance = 0.5f;
constexpr float kSteerDegrees = 5.0f;
constexpr float kTurnRate = 3.0f;
constexpr float kProtectionSeconds = 0.5f;
const platform::Vec3 kSideBoxHalfSize{1.0f, 1.0f, 4.0f};

bool SameBits(const platform::Quat& a, const platform::Quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// What the scene tells every traffic car alike: the race mode, the traffic layer, the physics world. The
// look-ups cost more than a car's own work around its cast, so the first car of a physics step (or,
// outside the steps, of a frame) makes them for all.
struct TZ_TrafficCar::SceneView {
    std::uint64_t frame = ~std::uint64_t{0};
    std::uint64_t step = 0;
    bool twoWay = false;
    std::uint32_t trafficMask = 0;
    platform::PhysicsWorld* world = nullptr;
};

// The view as this step or frame sees it; asked by every car each step, so the common case of a view
// already made costs no more than the comparison.
const TZ_TrafficCar::SceneView& TZ_TrafficCar::Scene() {
    const platform::FrameClock& clock = platform::Engine::Current().Clock();
    if (scene_ != nullptr && scene_->step == clock.physicsSteps && scene_->frame == clock.frameCount)
        return *scene_;
    return RenewScene();
}

const TZ_TrafficCar::SceneView& TZ_TrafficCar::RenewScene() {
    platform::Engine& engine = platform::Engine::Current();
    if (scene_ == nullptr) scene_ = &engine.Statics().Get<SceneView>();
    SceneView& view = *scene_;
    const platform::FrameClock& clock = engine.Clock();
    if (view.step != clock.physicsSteps || view.frame != clock.frameCount) {
        const IRaceSession* session = FindSeam<IRaceSession>();
        view = {.frame = clock.frameCount,
                .step = clock.physicsSteps,
                .twoWay = session != nullptr && session->RaceMode() == Mode::TwoWay,
                .trafficMask = TZ_VexaroProperties::InstanceOrDefaults().trafficCarsLayer,
                .world = &platform::Physics::World()};
    }
    return view;
}

TZ_TrafficCar::TZ_TrafficCar() {
    RegisterMethod("ChangeLines", &TZ_TrafficCar::ChangeLines);
}

void TZ_TrafficCar::Awake() {
    rigid = GetComponent<platform::RigidBody>();
    if (rigid) {
        rigid->SetInterpolation(platform::BodyInterpolation::Interpolate);
        // Leaves yaw as the only free rotation, the one steering uses, and holds the car at its
        // height.
        rigid->SetConstraints(platform::BodyConstraints::FreezePositionY |
                              platform::BodyConstraints::FreezeRotationX |
                              platform::BodyConstraints::FreezeRotationZ);
    }
    if (!bodyCollider) bodyCollider = GetComponentInChildren<platform::BoxCollider>();
    MakeTriggerVolume();
    // Kept apart because ResumeAfterCrash overwrites maximumSpeed and must draw from the original
    // value.
    _maximumSpeed = maximumSpeed;
}

void TZ_TrafficCar::MakeTriggerVolume() {
    // Without a body box there is nothing to size the volume by; such a car never counts as clipping.
    if (!bodyCollider) return;
    const platform::Vec3 bodyCentre = bodyCollider->center();
    const platform::Vec3 bodySize = bodyCollider->size();
    platform::GameObject& volume = platform::GameObject::Create("TriggerVolume");
    volume.transform().SetParent(&transform(), true);
    // Centred one body length ahead and four long: for a 4 unit body it reaches from 4 behind the
    // body's centre to 12 ahead.
    volume.transform().SetLocalPosition(bodyCentre + platform::Vec3{0.0f, 0.0f, bodySize.z});
    auto& box = volume.AddComponent<platform::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({1.5f * bodySize.x, bodySize.y, 4.0f * bodySize.z});
    triggerCollider = box;
}

const TZ_TrafficPooling* TZ_TrafficCar::Pool() {
    if (const TZ_TrafficPooling* kept = pool_.Get()) return kept;
    pool_ = TZ_TrafficPooling::Instance();
    return pool_.Get();
}

int TZ_TrafficCar::LineCount() {
    const TZ_TrafficPooling* pool = Pool();
    return pool != nullptr ? pool->LineCount() : 0;
}

std::optional<platform::Vec3> TZ_TrafficCar::LinePosition(int index) {
    const TZ_TrafficPooling* pool = Pool();
    return pool != nullptr ? pool->LinePosition(index) : std::nullopt;
}

void TZ_TrafficCar::Update() {
    spawnProtection += platform::Time::DeltaTime();
    if (spawnProtection >= kProtectionSeconds) SleepUntil(platform::FrameCallback::Update, recoveries_);
}

// Every car outside two-way traffic asks it each step, and most drive straight.
void TZ_TrafficCar::SteerAcrossLanes() {
    const int lines = LineCount();
    currentLine = lines > 0 ? std::clamp(currentLine, 0, lines - 1) : 0;
    if (changingLines == ChangingLines::Straight) {
        steeringAngle = platform::math::Identity();
        return;
    }
    ChangeLane(lines);
}

void TZ_TrafficCar::FixedUpdate() {
    const float step = platform::Time::FixedDeltaTime();
    // Nothing below moves the car before its heading is turned: one read of its pose serves the step.
    const platform::Quat current = transform().rotation();
    // The heading seldom changes from one step to the next: what follows from it alone is worked out
    // again only when it does.
    if (!SameBits(current, heading_)) {
        heading_ = current;
        forward_ = current * platform::math::Forward();
        headingHeld_ = false;
    }
    const SceneView& scene = Scene();
    CheckFrontObstacle(forward_, scene);

    if (crashed) {
        desiredSpeed = platform::math::Lerp(desiredSpeed, 0.0f, step);
    } else {
        desiredSpeed =
            maximumSpeed * platform::math::Clamp01((distance - kStopDistance) / (kLookAhead - kStopDistance));
    }
    if (platform::RigidBody* body = rigid.Get()) {
        const platform::Vec3 target = forward_ * desiredSpeed;
        body->SetVelocities(platform::math::Lerp(body->velocity(), target, kTurnRate * step), {});
    }

    if (crashed || scene.twoWay) return;
    SteerAcrossLanes();

    // The turn from this heading toward the steering angle that last left it as it was would do so again.
    if (headingHeld_ && SameBits(steeringAngle, heldSteering_)) return;
    const platform::Quat turned = platform::math::Nlerp(heading_, steeringAngle, kTurnRate * step);
    // An unchanged heading is not written back: a write would teleport the body for nothing.
    if (turned != heading_) {
        transform().SetRotation(turned);
        return;
    }
    headingHeld_ = true;
    heldSteering_ = steeringAngle;
}

void TZ_TrafficCar::ChangeLane(int lines) {
    // Where the car stands across the road matters only while it changes lane.
    const auto x = [this] { return transform().position().x; };
    switch (changingLines) {
        case ChangingLines::Straight:
            break;
        case ChangingLines::Right: {
            const auto target = LinePosition(currentLine + 1);
            if (currentLine >= lines - 1 || !IsSideClear(+1) || !target) {
                changingLines = ChangingLines::Straight;
            } else if (x() >= target->x - kArrivalTolerance) {
                currentLine += 1;
                changingLines = ChangingLines::Straight;
            } else {
                steeringAngle = platform::math::AngleAxis(kSteerDegrees, platform::math::Up());
            }
            break;
        }
        case ChangingLines::Left: {
            const auto target = LinePosition(currentLine - 1);
            if (currentLine == 0 || !IsSideClear(-1) || !target) {
                changingLines = ChangingLines::Straight;
            } else if (x() <= target->x + kArrivalTolerance) {
                currentLine -= 1;
                changingLines = ChangingLines::Straight;
            } else {
                steeringAngle = platform::math::AngleAxis(-kSteerDegrees, platform::math::Up());
            }
            break;
        }
    }
}

bool TZ_TrafficCar::IsSideClear(int direction) {
    const int target = currentLine + direction;
    if (target < 0 || target >= LineCount()) return false;
    const auto lane = LinePosition(target);
    if (!lane) return false;
    const platform::Vec3 position = transform().position();
    const platform::Vec3 centre{lane->x, position.y, position.z};
    for (platform::Collider* collider : platform::Physics::OverlapBox(
             centre, kSideBoxHalfSize, platform::math::Identity(), Scene().trafficMask)) {
        // The car's own body would otherwise block every change before it arrives.
        if (!collider->transform().IsChildOf(transform())) return false;
    }
    return true;
}

void TZ_TrafficCar::CheckFrontObstacle(platform::Vec3 forward) {
    CheckFrontObstacle(forward, Scene());
}

void TZ_TrafficCar::CheckFrontObstacle(platform::Vec3 forward, const SceneView& scene) {
    const platform::Vec3 origin = transform().position() + platform::math::Up() * kCastHeight;
    // The sphere starts inside the car's own body: skipping it spares Bullet a penetration test per step.
    // Read at once, the hit needs no handles to what it names.
    const auto hit =
        scene.world->SphereCastNearest(origin, kCastRadius, forward, kLookAhead, scene.trafficMask,
                                       platform::TriggerRule::UseDefault, rigid.Get());
    if (!hit) {
        distance = kLookAhead;
        return;
    }
    distance = hit->distance;
    // Only a near car can make this one overtake: the far ones need no look-up.
    if (distance >= kSlowCarDistance) return;
    const platform::GameObject& hitObject =
        hit->rigidBody != nullptr ? hit->rigidBody->gameObject() : hit->collider->gameObject();
    const TZ_TrafficCar* ahead = hitObject.GetComponentInParent<TZ_TrafficCar>();
    if (ahead == nullptr || !ahead->rigid) return;
    if (platform::math::Magnitude(ahead->rigid->velocity()) < kSlowCarSpeed) TryChangeLaneToOvertake();
}

// Left wins when both sides are clear. When neither is, changingLines stays as it was and the car
// just slows behind the obstacle.
void TZ_TrafficCar::TryChangeLaneToOvertake() {
    const bool leftClear = IsSideClear(-1);
    const bool rightClear = IsSideClear(+1);
    if (leftClear) {
        changingLines = ChangingLines::Left;
    } else if (rightClear) {
        changingLines = ChangingLines::Right;
    }
}

void TZ_TrafficCar::ChangeLines() {
    TryChangeLaneToOvertake();
}

void TZ_TrafficCar::OnCollisionEnter(const platform::Collision&) {
    // Contacts in the first half second after the timer's reset are ignored. Once set, the flag
    // stays until ResumeAfterCrash clears it.
    if (!crashed && spawnProtection >= kProtectionSeconds) crashed = true;
}

platform::Routine TZ_TrafficCar::ResumeAfterCrash() {
    co_await platform::WaitForSeconds{1.0};
    spawnProtection = 0.0f;
    recoveries_.Note();
    crashed = false;
    if (rigid) {
        rigid->SetVelocities({}, {});
    }
    changingLines = ChangingLines::Straight;
    maximumSpeed = platform::Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
}

void TZ_TrafficCar::OnReAligned() {
    StartRoutine(ResumeAfterCrash());
}

}  // namespace game
