#include "traffic/TZ_LightBox.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

void TZ_LightBox::Awake() {
    _light = GetComponent<platform::Light>();
    boxRenderer = GetComponentInChildren<platform::MeshRenderer>();
}

void TZ_LightBox::Update() {
    if (!_light || !boxRenderer) return;
    const platform::Color color = _light->color;
    const float intensity = _light->intensity;
    const platform::Color glow{color.r * intensity, color.g * intensity, color.b * intensity,
                               color.a * intensity};
    // The renderer's own instance, so that lamps sharing a material glow each in their own colour.
    const auto material = boxRenderer->material();
    if (!material) return;
    material->SetColor("_BaseColor", glow);
    material->SetColor("_EmissionColor", glow);
}
