#include "traffic/TZ_TrafficCar.h"

#include "game/IRaceSession.h"
#include "game/Seam.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "traffic/TZ_TrafficPooling.h"

#include <algorithm>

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

bool IsTwoWay() {
    const IRaceSession* session = FindSeam<IRaceSession>();
    return session != nullptr && session->RaceMode() == Mode::TwoWay;
}

std::uint32_t TrafficMask() {
    return TZ_VexaroProperties::InstanceOrDefaults().trafficCarsLayer;
}

}  // namespace

TZ_TrafficCar::TZ_TrafficCar() {
    RegisterMethod("ChangeLines", &TZ_TrafficCar::ChangeLines);
}

void TZ_TrafficCar::Awake() {
    rigid = GetComponent<platform::RigidBody>();
    if (rigid) {
        rigid->SetInterpolation(platform::BodyInterpolation::Interpolate);
        rigid->SetConstraints(platform::BodyConstraints::FreezePositionY |
                              platform::BodyConstraints::FreezeRotationX |
                              platform::BodyConstraints::FreezeRotationZ);
    }
    if (!bodyCollider) bodyCollider = GetComponentInChildren<platform::BoxCollider>();
    MakeTriggerVolume();
    _maximumSpeed = maximumSpeed;
}

void TZ_TrafficCar::MakeTriggerVolume() {
    // Without a body box there is nothing to size the volume by; such a car never counts as clipping.
    if (!bodyCollider) return;
    const platform::Vec3 bodyCentre = bodyCollider->center();
    const platform::Vec3 bodySize = bodyCollider->size();
    platform::GameObject& volume = platform::GameObject::Create("TriggerVolume");
    volume.transform().SetParent(&transform(), true);
    volume.transform().SetLocalPosition(bodyCentre + platform::Vec3{0.0f, 0.0f, bodySize.z});
    auto& box = volume.AddComponent<platform::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({1.5f * bodySize.x, bodySize.y, 4.0f * bodySize.z});
    triggerCollider = box;
}

const TZ_TrafficPooling* TZ_TrafficCar::Pool() {
    if (!pool_) pool_ = TZ_TrafficPooling::Instance();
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
}

void TZ_TrafficCar::FixedUpdate() {
    const float step = platform::Time::FixedDeltaTime();
    // Nothing below moves the car before its heading is turned: one read of its pose serves the step.
    const platform::Quat current = transform().rotation();
    const platform::Vec3 forward = current * platform::math::Forward();
    CheckFrontObstacle(forward);

    if (crashed) {
        desiredSpeed = platform::math::Lerp(desiredSpeed, 0.0f, step);
    } else {
        desiredSpeed =
            maximumSpeed * platform::math::Clamp01((distance - kStopDistance) / (kLookAhead - kStopDistance));
    }
    if (rigid) {
        const platform::Vec3 target = forward * desiredSpeed;
        rigid->SetVelocity(platform::math::Lerp(rigid->velocity(), target, kTurnRate * step));
        rigid->SetAngularVelocity({});
    }

    if (crashed || IsTwoWay()) return;
    SteerAcrossLanes();

    const platform::Quat turned = platform::math::Nlerp(current, steeringAngle, kTurnRate * step);
    // An unchanged heading is not written back: a write would teleport the body for nothing.
    if (turned != current) transform().SetRotation(turned);
}

void TZ_TrafficCar::SteerAcrossLanes() {
    const int lines = LineCount();
    currentLine = lines > 0 ? std::clamp(currentLine, 0, lines - 1) : 0;
    // Where the car stands across the road matters only while it changes lane.
    const auto x = [this] { return transform().position().x; };
    switch (changingLines) {
        case ChangingLines::Straight:
            steeringAngle = platform::math::Identity();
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
    for (platform::Collider* collider :
         platform::Physics::OverlapBox(centre, kSideBoxHalfSize, platform::math::Identity(), TrafficMask())) {
        // The car's own body would otherwise block every change before it arrives.
        if (!collider->transform().IsChildOf(transform())) return false;
    }
    return true;
}

void TZ_TrafficCar::CheckFrontObstacle(platform::Vec3 forward) {
    const platform::Vec3 origin = transform().position() + platform::math::Up() * kCastHeight;
    // The sphere starts inside the car's own body: skipping it spares Bullet a penetration test per step.
    const auto hit = platform::Physics::SphereCast(origin, kCastRadius, forward, kLookAhead, TrafficMask(),
                                                   platform::TriggerRule::UseDefault, rigid.Get());
    if (!hit) {
        distance = kLookAhead;
        return;
    }
    distance = hit->distance;
    // Only a near car can make this one overtake: the far ones need no look-up.
    if (distance >= kSlowCarDistance) return;
    platform::GameObject* hitObject = hit->rigidBody ? &hit->rigidBody->gameObject() : hit->gameObject.Get();
    const TZ_TrafficCar* ahead =
        hitObject != nullptr ? hitObject->GetComponentInParent<TZ_TrafficCar>() : nullptr;
    if (ahead == nullptr || !ahead->rigid) return;
    if (platform::math::Magnitude(ahead->rigid->velocity()) < kSlowCarSpeed) TryChangeLaneToOvertake();
}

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
    if (!crashed && spawnProtection >= kProtectionSeconds) crashed = true;
}

platform::Routine TZ_TrafficCar::ResumeAfterCrash() {
    co_await platform::WaitForSeconds{1.0};
    spawnProtection = 0.0f;
    crashed = false;
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
    }
    changingLines = ChangingLines::Straight;
    maximumSpeed = platform::Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
}

void TZ_TrafficCar::OnReAligned() {
    StartRoutine(ResumeAfterCrash());
}

}  // namespace game
