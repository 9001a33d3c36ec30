#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace game {

// Turns a loading indicator about an axis, by default on unscaled time so that it keeps turning while
// the game is frozen. The angle counts from the rotation the object had when the spinner was enabled;
// the rotation is written again late in the frame, so other code moving the object cannot stop it.
class ReliableSpinner : public platform::Behaviour {
  public:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    float angle() const { return _angle; }

    float speed = 180.0f;  // degrees per second
    platform::Vec3 axis{0.0f, 0.0f, -1.0f};
    bool useLocalRotation = true;
    bool useUnscaledTime = true;

  private:
    void NormalizeAxis();
    void ApplyRotation(bool force);

    float _angle = 0.0f;
    platform::Quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec3 _axisN{0.0f, 0.0f, 1.0f};
};

}  // namespace game
