#pragma once

#include "game/IShowroomOrbit.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

// The main menu's camera: orbits the car on display, turning slowly by itself on game time and
// following drags, with its pitch kept between two limits; it glides to each new pose on unscaled
// time, so it keeps gliding while the game clock stands. The garage's ad flows drive the orbit fields
// through the IShowroomOrbit seam.
class TZ_ShowroomCamera : public platform::Behaviour, public IShowroomOrbit {
  public:
    void LateUpdate() override;

    ShowroomOrbit Orbit() const override { return {orbitX, orbitingNow}; }
    void SetOrbit(ShowroomOrbit orbit) override {
        orbitX = orbit.yaw;
        orbitingNow = orbit.autoOrbit;
    }

    void ToggleAutoRotation(bool state);
    // One drag notification: its pixel movement turns the yaw and the pitch.
    void OnDrag(const platform::PointerEventData& pointerData);
    // `angle` brought back into -360..360 once, then limited to min..max.
    static float ClampAngle(float angle, float min, float max);

    platform::Ref<platform::Transform> target;
    float distance = 8.0f;
    bool orbitingNow = true;
    float orbitSpeed = 5.0f;
    bool smooth = true;
    float minY = 5.0f;
    float maxY = 35.0f;
    float dragSpeed = 10.0f;
    float orbitX = 0.0f;
    float orbitY = 0.0f;
};

}  // namespace game
