#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>

namespace platform {
class Light;
class Material;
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

  private:
    // The glow last written, to which material and at which of its writes: written again only when
    // one of them changed.
    platform::Color glow_;
    std::shared_ptr<const platform::Material> glowing_;
    std::uint64_t glowingAt_ = 0;
};

}  // namespace game
