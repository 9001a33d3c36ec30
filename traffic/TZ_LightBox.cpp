#include "traffic/TZ_LightBox.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LookChanges.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/TZ_SetLightmapsManually.h"

#include <cstring>

namespace game {

void TZ_LightBox::Awake() {
    _light = GetComponent<platform::Light>();
    // Walked by the objects' own active flags: while a parent is being activated its children are not
    // yet marked active in the hierarchy.
    const auto renderers = TZ_SetLightmapsManually::ActiveRenderers(gameObject());
    boxRenderer = renderers.empty() ? nullptr : renderers.front();
}

void TZ_LightBox::Update() {
    const platform::Light* light = _light.Get();
    platform::MeshRenderer* renderer = boxRenderer.Get();
    if (light == nullptr || renderer == nullptr) return;
    const platform::Color color = light->color();
    const float intensity = light->intensity();
    const platform::Color glow{color.r * intensity, color.g * intensity, color.b * intensity,
                               color.a * intensity};
    // Bit for bit, so that a zero's sign or a NaN is written as before. Checked before the
    // renderer's instance is asked for: most frames nothing changed.
    if (glowing_ && renderer->OwnMaterial() == glowing_.get() && glowing_->colorWrites() == glowingAt_ &&
        std::memcmp(&glow, &glow_, sizeof glow) == 0) {
        SleepUntil(platform::FrameCallback::Update, platform::LookChanges());
        return;
    }
    // The renderer's own instance, so that lamps sharing a material glow each in their own colour.
    const auto material = renderer->material();
    if (!material) return;
    material->SetColor("_BaseColor", glow);
    material->SetColor("_EmissionColor", glow);
    glow_ = glow;
    glowing_ = material;
    glowingAt_ = material->colorWrites();
}

}  // namespace game
