#include "race/Speedometer.h"

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace game {

void Speedometer::Update() {
    if (!needle) {
        platform::Log::Error("Needle RectTransform is not assigned!");
        return;
    }
    // The car is looked up every frame: a respawned car takes over the dial at once.
    const platform::GameObject* player = platform::GameObject::FindWithTag(playerTag);
    if (player == nullptr) return;
    const platform::CarController* car = player->GetComponent<platform::CarController>();
    if (car == nullptr) return;
    needle->transform().SetEulerAngles({0.0f, 0.0f, 90.0f - Sweep(car->engineRpm())});
}

float Speedometer::Sweep(float rpm) const {
    if (minRPM == maxRPM) return 0.0f;
    const float t = (rpm - minRPM) / (maxRPM - minRPM);
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 180.0f;
    return 180.0f * t;
}

}  // namespace game
