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
// Between changes of the look (platform::LookChanges: lights, materials, renderers' materials) it has
// nothing to follow, and sleeps.
class TZ_LightBox : public platform::Behaviour {
  public:
    void Awake() override;
    void Update() override;

    // Found at Awake: the light on the lamp's own object, and the first renderer of its tree.
    const platform::Ref<platform::Light>& light() const { return _light; }
    const platform::Ref<platform::MeshRenderer>& box() const { return boxRenderer; }

  private:
    platform::Ref<platform::Light> _light;
    platform::Ref<platform::MeshRenderer> boxRenderer;
    // The glow last written, to which material and at which of its writes: written again only when
    // one of them changed.
    platform::Color glow_;
    std::shared_ptr<const platform::Material> glowing_;
    std::uint64_t glowingAt_ = 0;
};

}  // namespace game
