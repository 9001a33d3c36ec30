#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace game {

// Logs which kind of car hit the barrier; the physical response is the engine's.
class BarrierCollisionDetector : public platform::Behaviour {
  public:
    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    static bool IsInLayerMask(int layer, std::uint32_t layerMask);

    std::uint32_t playerCarLayer = 0;
    std::uint32_t trafficCarLayer = 0;
};

}  // namespace game
