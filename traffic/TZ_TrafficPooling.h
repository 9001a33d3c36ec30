#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"

#include <optional>
#include <vector>

namespace platform {
class BoxCollider;
class Camera;
}  // namespace platform

namespace game {

class TZ_TrafficCar;

// One car template of the pool and how many copies of it the pool makes.
struct TrafficCars {
    platform::Ref<platform::GameObject> trafficCar;
    int frequence = 1;
};

// The traffic manager of a race scene. At start it copies the car templates into a fixed pool of
// inactive cars under "Traffic Container"; while the race runs it re-spawns every car that the main
// camera left more than 100 behind (or that is more than 300 ahead) at a random lane ahead of the
// camera, raises a difficulty multiplier over the first two minutes that brings re-spawns closer, and
// spawns booster pickups ahead of the camera and removes them behind it. It owns the lane anchors the
// cars steer by, in order of increasing x. The player drives toward +z.
// Instance() is the open scene's traffic pool.
class TZ_TrafficPooling : public platform::SceneSingleton<TZ_TrafficPooling> {
  public:
    void Start() override;
    void Update() override;

    // Re-spawns one pooled car ahead of the camera.
    void ReAlignTraffic(TZ_TrafficCar& realignableObject);
    // Whether the trigger box overlaps the trigger box of another active pooled car.
    bool CheckIfClipping(const platform::BoxCollider& trafficCarBound) const;
    // Re-spawns every active pooled car between the player and `safeDistance` ahead of it.
    void ReAlignTrafficInFrontOfPlayer(platform::Vec3 playerPosition, float safeDistance);

    int LineCount() const { return static_cast<int>(lines.size()); }
    // World position of a lane anchor; none for an index outside the lanes or a missing anchor.
    std::optional<platform::Vec3> LinePosition(int index) const;

    std::vector<TrafficCars> trafficCars;
    std::vector<platform::Ref<platform::Transform>> lines;
    std::vector<platform::Ref<platform::GameObject>> boosterPrefabs;
    float boosterSpawnChance = 0.2f;
    float boosterSpawnOffsetY = 0.5f;
    float boosterSpawnInterval = 2.0f;
    float boosterSpawnDistance = 120.0f;
    float boosterDespawnDistance = 30.0f;
    std::vector<platform::Ref<TZ_TrafficCar>> _trafficCars;
    std::vector<platform::Ref<platform::GameObject>> _activeBoosters;
    platform::Ref<platform::GameObject> container;
    float currentDifficultyMultiplier = 1.0f;
    float elapsedTime = 0.0f;
    float lastBoosterSpawnZ = 0.0f;
    platform::Ref<platform::Transform> player;

  private:
    void CreateTraffic();
    void AnimateTraffic();
    platform::Routine BoosterSpawnRoutine();
    void TrySpawnBoosterIndependent();
    void CleanupBoosters();
    // The main camera's transform; the camera is looked up again only when the cached one stops
    // being the main camera, since the look-up walks the scene.
    platform::Transform* MainCameraTransform();

    platform::Ref<platform::Camera> mainCamera_;
};

}  // namespace game
