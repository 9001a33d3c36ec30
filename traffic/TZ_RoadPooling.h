#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptLookUp.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"

#include <cstdint>
#include <vector>

namespace platform {
class Camera;
}  // namespace platform

namespace game {

// One road-segment template of the pool, in the order the chain repeats them.
struct RoadObjects {
    platform::Ref<platform::GameObject> roadObject;
};

// The endless road of a race scene. When woken it copies every template roadAmountInPool times under
// "All Roads" and lays the copies end to end along +z; every frame a copy that the main camera has
// left two of its lengths behind is moved to the far end of the chain. Copies are never made or
// destroyed after that, only moved.
// Instance() is the open scene's road pool.
class TZ_RoadPooling : public platform::SceneSingleton<TZ_RoadPooling> {
  public:
    void Awake() override;
    void Update() override;

    // Length along z of one template: the box around its first renderer and every renderer below it
    // on exactly the asphalt layer, measured on a copy at the origin.
    float GetRoadLength(const platform::GameObject& road) const;

    // Sum of the template lengths of every copy: how far a recycled copy jumps ahead.
    float ChainLength() const;

    int roadAmountInPool = 5;
    std::vector<float> roadLength;
    bool automaticRoadLength = true;
    float manualRoadLength = 60.0f;
    std::uint32_t asphaltLayer = 0;
    std::vector<RoadObjects> roadObjects;
    std::vector<platform::Ref<platform::GameObject>> roads;
    platform::Ref<platform::GameObject> allRoads;
    int index = 0;

  private:
    void CreateRoads();
    void AnimateRoads();
    void AdvanceIndex();

    float chainLength_ = 0.0f;
    // The main camera, searched for again only after the scene changed.
    platform::KeptLookUp<platform::Camera> mainCamera_;
};

}  // namespace game
