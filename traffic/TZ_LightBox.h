#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class Light;
class MeshRenderer;
}  // namespace platform

namespace game {

// Makes a lamp's mesh glow in its light's colour times its intensity, following changes each frame.
class TZ_LightBox : public platform::Behaviour {
  public:
    void Awake() override;
    void Update() override;

    platform::Ref<platform::Light> _light;
    platform::Ref<platform::MeshRenderer> boxRenderer;
};

}  // namespace game
