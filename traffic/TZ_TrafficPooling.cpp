#include "traffic/TZ_TrafficPooling.h"

#include "game/IRaceSession.h"
#include "game/Seam.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "traffic/TZ_BoundsExtension.h"
#include "traffic/TZ_TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace game {

namespace {

constexpr float kRecycleBehind = 100.0f;
// Must not be less than kFarthestGap: a car re-spawned at the full gap of 300 would otherwise fall
// outside the window and be moved again on the next frame.
constexpr float kRecycleAhead = 300.0f;
constexpr float kNearestGap = 100.0f;
constexpr float kFarthestGap = 300.0f;
constexpr float kSecondsPerDifficultyStep = 60.0f;
constexpr float kMaximumDifficultyGain = 2.0f;
constexpr float kOncomingLaneX = -2.0f;
constexpr float kMinimumBoosterSpacing = 40.0f;

// The most a transform's own values stretch a length on its way into the parent's frame (its rotation
// is a unit one).
float Stretch(const platform::Transform& transform) {
    const platform::Vec3 scale = glm::abs(transform.localScale());
    return std::max({scale.x, scale.y, scale.z});
}

// Whether the world box of `box` lies surely before or beyond `bounds` along the road, told without
// working its placement out: every level of its transform chain turns a length and stretches it by at
// most its largest scale, so the whole box lies within a reach of its parent's world position. The
// margin takes in the rounding of the full placement many times over.
bool SurelyApartAlongRoad(const platform::BoxCollider& box, const platform::Bounds& bounds) {
    const platform::Transform& own = box.transform();
    const platform::Transform* parent = own.parent();
    if (parent == nullptr) return false;
    float stretch = 1.0f;
    for (const platform::Transform* node = parent; node != nullptr; node = node->parent())
        stretch *= Stretch(*node);
    const float reach =
        stretch * (glm::length(own.localPosition()) +
                   Stretch(own) * (glm::length(box.center()) + 0.5f * glm::length(box.size())));
    const float z = parent->position().z;
    const float margin = 1.0f + 1e-4f * (std::abs(z) + reach);
    return z - reach - margin > bounds.max().z || z + reach + margin < bounds.min().z;
}

// A missing session counts as a race that is not running, so recycling, difficulty and boosters
// all stand still.
bool RaceRunning() {
    const IRaceSession* session = FindSeam<IRaceSession>();
    return session != nullptr && session->RaceRunning();
}

}  // namespace

void TZ_TrafficPooling::Start() {
    CreateTraffic();
    // Despite its name, this holds the main camera's transform as found at start, so the booster
    // distances are measured from the camera.
    player = MainCameraTransform();
    StartRoutine(BoosterSpawnRoutine());
}

void TZ_TrafficPooling::CreateTraffic() {
    platform::GameObject& made = platform::GameObject::Create("Traffic Container");
    container = made;
    for (const TrafficCars& entry : trafficCars) {
        // A template without a traffic car would leave a hole in the pool.
        const platform::GameObject* carTemplate = entry.trafficCar.Get();
        if (carTemplate == nullptr || carTemplate->GetComponent<TZ_TrafficCar>() == nullptr) continue;
        // A frequence of zero or less makes no copies. The copies wait inactive at the origin
        // until a re-spawn places them.
        for (int copyIndex = 0; copyIndex < entry.frequence; ++copyIndex) {
            platform::GameObject& copy =
                platform::Instantiate(*carTemplate, platform::Vec3{}, platform::math::Identity());
            _trafficCars.emplace_back(copy.GetComponent<TZ_TrafficCar>());
            copy.SetActive(false);
            copy.transform().SetParent(&made.transform(), true);
        }
    }
}

void TZ_TrafficPooling::Update() {
    if (!RaceRunning()) return;
    AnimateTraffic();
    elapsedTime += platform::Time::DeltaTime();
    // Grows by 1 per 60 s of running race and stops at 3: 30 s gives 1.5, and 120 s or more gives
    // 3.
    currentDifficultyMultiplier =
        1.0f + std::clamp(elapsedTime / kSecondsPerDifficultyStep, 0.0f, kMaximumDifficultyGain);
    CleanupBoosters();
}

void TZ_TrafficPooling::AnimateTraffic() {
    const platform::Transform* camera = MainCameraTransform();
    if (camera == nullptr) return;
    const float cameraZ = camera->position().z;
    for (const auto& entry : _trafficCars) {
        TZ_TrafficCar* car = entry.Get();
        if (car == nullptr) continue;
        const float carZ = car->transform().position().z;
        // With the camera at z 1000, cars from 900 to 1300 stay. Inactive cars are tested too,
        // which is how a car parked for clipping gets another try once it leaves this window.
        if (cameraZ > carZ + kRecycleBehind || cameraZ < carZ - kRecycleAhead) ReAlignTraffic(*car);
    }
}

void TZ_TrafficPooling::ReAlignTraffic(TZ_TrafficCar& realignableObject) {
    // Without a lane or a camera there is no place to put the car: it stays where it is.
    const platform::Transform* camera = MainCameraTransform();
    if (lines.empty() || camera == nullptr) return;

    const int lane = platform::Random::Range(0, LineCount());
    const float multiplier = currentDifficultyMultiplier;
    // Dividing shrinks both ends of the range: 100 to 300 at multiplier 1, 50 to 150 at multiplier
    // 2.
    const float gap = platform::Random::Range(kNearestGap / multiplier, kFarthestGap / multiplier);
    const auto anchor = LinePosition(lane);
    if (!anchor) return;

    // Set only once the anchor is known, so a failed re-spawn leaves the car's lane and position
    // matching.
    realignableObject.currentLine = lane;
    const platform::Vec3 position{anchor->x, anchor->y, camera->position().z + gap};
    const IRaceSession* session = FindSeam<IRaceSession>();
    // In two-way mode a lane at x -3 gets a car turned to face the camera, while one at x -1 keeps
    // the forward heading.
    const bool oncoming =
        session != nullptr && session->RaceMode() == Mode::TwoWay && position.x <= kOncomingLaneX;
    const platform::Quat rotation =
        oncoming ? platform::math::AngleAxis(180.0f, platform::math::Up()) : platform::math::Identity();
    realignableObject.transform().SetPositionAndRotation(position, rotation);

    // A car that clips is parked inactive at its new place. It is tested before it is switched on:
    // switching it on and off again in one frame would only make its body enter and leave the world
    // (and stop the recovery routine it was given).
    platform::GameObject& object = realignableObject.gameObject();
    if (realignableObject.triggerCollider && CheckIfClipping(*realignableObject.triggerCollider)) {
        object.SetActive(false);
        return;
    }
    if (!object.activeSelf()) object.SetActive(true);
    realignableObject.StartRoutine(realignableObject.ResumeAfterCrash());
}

bool TZ_TrafficPooling::CheckIfClipping(const platform::BoxCollider& trafficCarBound) const {
    const platform::Transform& own = trafficCarBound.transform();
    const platform::Bounds ownBox = trafficCarBound.bounds();
    for (const auto& entry : _trafficCars) {
        const TZ_TrafficCar* other = entry.Get();
        if (other == nullptr || !other->gameObject().activeInHierarchy()) continue;
        const platform::BoxCollider* otherBox = other->triggerCollider.Get();
        // Most cars are far ahead or behind: their boxes need not be worked out to tell they cannot
        // touch this one.
        if (otherBox == nullptr || SurelyApartAlongRoad(*otherBox, ownBox)) continue;
        if (own.IsChildOf(other->transform())) continue;
        if (TZ_BoundsExtension::ContainBounds(own, ownBox, otherBox->bounds())) return true;
    }
    return false;
}

void TZ_TrafficPooling::ReAlignTrafficInFrontOfPlayer(platform::Vec3 playerPosition, float safeDistance) {
    for (const auto& entry : _trafficCars) {
        TZ_TrafficCar* car = entry.Get();
        if (car == nullptr || !car->gameObject().activeInHierarchy()) continue;
        const float ahead = car->transform().position().z - playerPosition.z;
        // Cars level with the given position or behind it are left alone.
        if (ahead > 0.0f && ahead < safeDistance) ReAlignTraffic(*car);
    }
}

std::optional<platform::Vec3> TZ_TrafficPooling::LinePosition(int index) const {
    // Tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= LineCount()) return std::nullopt;
    const platform::Transform* anchor = lines[static_cast<std::size_t>(index)].Get();
    if (anchor == nullptr) return std::nullopt;
    return anchor->position();
}

platform::Routine TZ_TrafficPooling::BoosterSpawnRoutine() {
    while (true) {
        // The interval is read again on each pass, so a changed value applies from the next wait.
        co_await platform::WaitForSeconds{boosterSpawnInterval};
        TrySpawnBoosterIndependent();
    }
}

void TZ_TrafficPooling::TrySpawnBoosterIndependent() {
    if (boosterPrefabs.empty() || !RaceRunning() || !player || lines.empty()) return;
    // With the default chance of 0.2, about one attempt in five gets past this line.
    if (platform::Random::Value() > boosterSpawnChance) return;
    const float z = player->position().z + boosterSpawnDistance;
    // Keeps boosters from piling up when the camera is slow or standing: after one at z 620, the
    // next needs a z of at least 660.
    if (z - lastBoosterSpawnZ < kMinimumBoosterSpacing) return;

    const int lane = platform::Random::Range(0, LineCount());
    const int choice = platform::Random::Range(0, static_cast<int>(boosterPrefabs.size()));
    const auto anchor = LinePosition(lane);
    const platform::GameObject* prefab = boosterPrefabs[static_cast<std::size_t>(choice)].Get();
    if (!anchor || prefab == nullptr) return;

    platform::GameObject& booster = platform::Instantiate(
        *prefab, platform::Vec3{anchor->x, anchor->y + boosterSpawnOffsetY, z}, platform::math::Identity());
    _activeBoosters.emplace_back(booster);
    // Recorded only after a real spawn, so an attempt that fails earlier does not use up the
    // spacing.
    lastBoosterSpawnZ = z;
}

void TZ_TrafficPooling::CleanupBoosters() {
    if (!player) return;
    const float limit = player->position().z - boosterDespawnDistance;
    // Runs from the back so that erasing an entry shifts only entries already visited.
    for (std::size_t index = _activeBoosters.size(); index-- > 0;) {
        platform::GameObject* booster = _activeBoosters[index].Get();
        const auto slot = _activeBoosters.begin() + static_cast<std::ptrdiff_t>(index);
        // Boosters destroyed elsewhere are only dropped from the list, without a second destroy
        // request.
        if (booster == nullptr || booster->IsDestroyRequested()) {
            _activeBoosters.erase(slot);
        } else if (booster->transform().position().z < limit) {
            platform::Destroy(*booster);
            _activeBoosters.erase(slot);
        }
    }
}

platform::Transform* TZ_TrafficPooling::MainCameraTransform() {
    const platform::Camera* cached = mainCamera_.Get();
    const bool stillMain = cached != nullptr && !cached->IsDestroyRequested() && cached->enabled() &&
                           cached->gameObject().activeInHierarchy() &&
                           cached->gameObject().CompareTag("MainCamera");
    // A look-up that finds no camera leaves the cache empty, so the next call searches again and
    // callers must handle null.
    if (!stillMain) mainCamera_ = platform::Camera::Main();
    return mainCamera_ ? &mainCamera_->transform() : nullptr;
}

}  // namespace game
