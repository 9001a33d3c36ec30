/*
 * Looks up two layer masks at Start, then sorts each collision by the other object's layer,
 * testing the player's mask first. Before Start both masks are 0 and match nothing.
 */
#include "traffic/BarrierCollisionDetector.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collision.h"

namespace game {

void BarrierCollisionDetector::Start() {
    playerCarLayer = platform::Layers().GetMask({"VKX"});
    trafficCarLayer = platform::Layers().GetMask({"TrafficCar"});
}

void BarrierCollisionDetector::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (IsInLayerMask(layer, playerCarLayer)) {
        platform::Log::Info("Collision with player car detected.");
    } else if (IsInLayerMask(layer, trafficCarLayer)) {
        platform::Log::Info("Collision with traffic car detected. Ignored.");
    }
}

// The AND keeps the layer's bit only if the mask holds it; being unsigned, even the top bit
// compares above 0.
bool BarrierCollisionDetector::IsInLayerMask(int layer, std::uint32_t layerMask) {
    return (layerMask & platform::LayerTable::MaskOf(layer)) > 0;
}

}  // namespace game
