/*
 * Turns the needle each frame from the engine speed of the car tagged `playerTag`, which is looked
 * up afresh when that tag changes; without such a car the needle stays put.
 */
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
    if (carTag_ != playerTag) {
        car_.Forget();
        carTag_ = playerTag;
    }
    const platform::CarController* car = car_.Get([this]() -> platform::CarController* {
        const platform::GameObject* player = platform::GameObject::FindWithTag(playerTag);
        return player != nullptr ? player->GetComponent<platform::CarController>() : nullptr;
    });
    if (car == nullptr) return;
    needle->transform().SetEulerAngles({0.0f, 0.0f, 90.0f - Sweep(car->engineRpm())});
}

// With limits 0 and 8000, 2000 rpm sweeps 45 degrees. Equal limits give 0 instead of dividing by
// zero.
float Speedometer::Sweep(float rpm) const {
    if (minRPM == maxRPM) return 0.0f;
    const float t = (rpm - minRPM) / (maxRPM - minRPM);
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 180.0f;
    return 180.0f * t;
}

}  // namespace game
