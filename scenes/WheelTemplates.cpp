/*
 * Registers one template per row of a constant table. The callback stored with each name gives the
 * root object it is handed a renderer, box bounds sized from the row and a rim material made in
 * that run.
 */
#include "scenes/WheelTemplates.h"

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <memory>

namespace scenes {
namespace {

struct WheelLine {
    const char* name;
    float radius;  // the wheel collider takes it over when the wheel is fitted
    float width;
    platform::Color rim;
};

// Our own wheels, around the stock wheel of 0.34.
constexpr std::array<WheelLine, 4> kWheels = {{
    {"Wheel_Street", 0.33f, 0.22f, {0.75f, 0.75f, 0.78f, 1.0f}},
    {"Wheel_Sport", 0.34f, 0.25f, {0.15f, 0.15f, 0.16f, 1.0f}},
    {"Wheel_Racing", 0.35f, 0.28f, {0.85f, 0.7f, 0.2f, 1.0f}},
    {"Wheel_Offroad", 0.37f, 0.3f, {0.35f, 0.35f, 0.3f, 1.0f}},
}};

}  // namespace

void RegisterWheelTemplates(platform::Engine& engine) {
    for (const WheelLine& line : kWheels) {
        // The callback keeps a reference to its table row, not a copy. That holds because kWheels
        // has static storage; a row built locally would be gone by the time the callback runs.
        engine.Assets().RegisterTemplate(line.name, [&line](platform::GameObject& root) {
            auto& renderer = root.AddComponent<platform::MeshRenderer>();
            // Width lies along X, the diameter along Y and Z: Wheel_Street gives 0.22 by 0.66 by
            // 0.66.
            renderer.SetLocalBounds(
                platform::Bounds({}, {line.width, line.radius * 2.0f, line.radius * 2.0f}));
            auto rim = std::make_shared<platform::Material>(std::string(line.name) + "_Rim", "Lit");
            rim->SetColor(line.rim);
            renderer.SetSharedMaterial(std::move(rim));
        });
    }
}

}  // namespace scenes
