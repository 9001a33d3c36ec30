/*
 * Registers one template per row of a fixed wheel table; each build gives the root a mesh renderer
 * with a generated wheel mesh, a near-black tyre material and a rim material in the row's colour.
 */
#include "scenes/WheelTemplates.h"

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarBodyBuilder.h"

#include <array>
#include <memory>

namespace scenes {
namespace {

struct WheelLine {
    const char* name;
    float radius;  // the wheel collider takes it over when the wheel is fitted
    float width;
    int spokes;
    platform::Color rim;
};

// Our own wheels, around the stock wheel of 0.34.
constexpr std::array<WheelLine, 4> kWheels = {{
    {"Wheel_Street", 0.33f, 0.22f, 5, {0.75f, 0.75f, 0.78f, 1.0f}},
    {"Wheel_Sport", 0.34f, 0.25f, 10, {0.3f, 0.3f, 0.32f, 1.0f}},
    {"Wheel_Racing", 0.35f, 0.28f, 6, {0.85f, 0.7f, 0.2f, 1.0f}},
    {"Wheel_Offroad", 0.37f, 0.3f, 8, {0.45f, 0.45f, 0.4f, 1.0f}},
}};

}  // namespace

void RegisterWheelTemplates(platform::Engine& engine) {
    for (const WheelLine& line : kWheels) {
        // The builder keeps a reference to its row and may run long after this function returns.
        // That holds because kWheels has static storage; rows in a local table would be gone by
        // then.
        engine.Assets().RegisterTemplate(line.name, [&line](platform::GameObject& root) {
            auto& renderer = root.AddComponent<platform::MeshRenderer>();
            renderer.SetMesh(platform::CarBodyBuilder::Wheel(line.radius, line.width, line.spokes));
            // Made anew on each build, so two wheels of one kind share no material.
            auto tyre = std::make_shared<platform::Material>(std::string(line.name) + "_Tyre", "Lit");
            tyre->SetColor(platform::Color{0.05f, 0.05f, 0.05f, 1.0f});
            auto rim = std::make_shared<platform::Material>(std::string(line.name) + "_Rim", "Lit");
            rim->SetColor(line.rim);
            renderer.SetSharedMaterials({std::move(tyre), std::move(rim)});
        });
    }
}

}  // namespace scenes
