/*
 * Builds a car's customisable parts as a tree of child objects under its root: body, upgrades,
 * paint, decals, spoilers, neons, sirens and wheels. The small helpers Part, Material, Mesh and
 * Lamp create the pieces, and each Add function groups its parts under one object that holds their
 * manager. Positions and sizes are worked out from the full body size, with the body centred on
 * the root, so one layout fits cars of different dimensions. AddCarCustomisation fixes the order:
 * the body comes first because the paint needs its renderer, and the mod applier last.
 */
#include "scenes/CarCustomisation.h"

#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Brake.h"
#include "garage/TZ_VehicleUpgrade_Decal.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_Engine.h"
#include "garage/TZ_VehicleUpgrade_Handling.h"
#include "garage/TZ_VehicleUpgrade_NOS.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"
#include "garage/TZ_VehicleUpgrade_PaintManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_Speed.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_UpgradeManager.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <memory>
#include <string>

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

// Creates a child object on the parent's layer, so that a part follows the car in whatever is
// filtered by layer. The position is set after parenting and is therefore measured from the
// parent.
GameObject& Part(GameObject& parent, std::string name, Vec3 localPosition = {}) {
    GameObject& child = GameObject::Create(std::move(name));
    child.SetLayer(parent.layer());
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

// Makes a new material at each call, so recolouring one car's material leaves other cars alone.
std::shared_ptr<platform::Material> Material(std::string name, const char* shader, Color color) {
    auto material = std::make_shared<platform::Material>(std::move(name), shader);
    material->SetColor(color);
    return material;
}

// The size is the full extent, centred on the object's own origin; callers add half of it to rest
// a part on a surface.
platform::MeshRenderer& Mesh(GameObject& object, Vec3 size, std::shared_ptr<platform::Material> material) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetLocalBounds(platform::Bounds({}, size));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

platform::Light& Lamp(GameObject& object, Color color, float intensity, float range) {
    auto& light = object.AddComponent<platform::Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    return light;
}

// The body: slot 0 the trim, slot 1 the paint.
platform::MeshRenderer& AddBody(GameObject& root, Vec3 size) {
    platform::MeshRenderer& body =
        Mesh(Part(root, "Body"), size, Material("CarTrim", "Lit", {0.08f, 0.08f, 0.09f, 1.0f}));
    // The slot order matters. The trim that Mesh has just set is read back into slot 0, and the
    // paint is added behind it.
    body.SetSharedMaterials({body.sharedMaterial(), Material("CarPaint", "Paint", Color::White())});
    return body;
}

void AddUpgrades(GameObject& root) {
    GameObject& upgrades = Part(root, "Upgrades");
    // The manager is added before its parts exist, here and in the groups below, so a search for
    // children has to wait until after AddComponent.
    upgrades.AddComponent<game::TZ_VehicleUpgrade_UpgradeManager>();
    Part(upgrades, "Engine").AddComponent<game::TZ_VehicleUpgrade_Engine>();
    Part(upgrades, "Brake").AddComponent<game::TZ_VehicleUpgrade_Brake>();
    Part(upgrades, "Handling").AddComponent<game::TZ_VehicleUpgrade_Handling>();
    Part(upgrades, "NOS").AddComponent<game::TZ_VehicleUpgrade_NOS>();
    Part(upgrades, "Speed").AddComponent<game::TZ_VehicleUpgrade_Speed>();
}

void AddPaint(GameObject& root, platform::MeshRenderer& body) {
    GameObject& paints = Part(root, "Paints");
    paints.AddComponent<game::TZ_VehicleUpgrade_PaintManager>();
    auto& paint = Part(paints, "Paint_1").AddComponent<game::TZ_VehicleUpgrade_Paint>();
    // Points at the renderer AddBody returned, not at one of its own: the paint object has no
    // mesh.
    paint.bodyRenderer = body;
    paint.index = 1;
}

// Three slots (their names are part of the stored keys) and four decals.
void AddDecals(GameObject& root, Vec3 body) {
    GameObject& decals = Part(root, "Decals");
    auto& manager = decals.AddComponent<game::TZ_VehicleUpgrade_DecalManager>();
    manager.materials = {
        Material("Decal_Stripes", "Unlit", Color::White()),
        Material("Decal_Flames", "Unlit", {1.0f, 0.45f, 0.05f, 1.0f}),
        Material("Decal_Number", "Unlit", Color::Black()),
        Material("Decal_Checker", "Unlit", {0.9f, 0.9f, 0.9f, 1.0f}),
    };
    // The three decal meshes start on this one shared, clear-coloured material, so a change to its
    // colour would reach every empty slot of the car.
    manager.nullMaterial = Material("Decal_None", "Unlit", Color::Clear());
    // The decal is 0.01 thick, so raising its centre by half of that lays its inner face on the
    // body: for a body 1.2 high it spans 0.6 to 0.61.
    const float top = body.y * 0.5f + 0.005f;
    const float side = body.x * 0.5f + 0.005f;
    // Placed ahead of the middle, towards +z: on a body 4 long its centre is at 1.2 and it covers
    // 0.7 to 1.7, short of the front edge at 2.
    Mesh(Part(decals, "Decal_Hood", {0.0f, top, body.z * 0.3f}), {body.x * 0.5f, 0.01f, body.z * 0.25f},
         manager.nullMaterial)
        .gameObject()
        .AddComponent<game::TZ_VehicleUpgrade_Decal>();
    Mesh(Part(decals, "Decal_Left", {-side, 0.0f, 0.0f}), {0.01f, body.y * 0.4f, body.z * 0.5f},
         manager.nullMaterial)
        .gameObject()
        .AddComponent<game::TZ_VehicleUpgrade_Decal>();
    Mesh(Part(decals, "Decal_Right", {side, 0.0f, 0.0f}), {0.01f, body.y * 0.4f, body.z * 0.5f},
         manager.nullMaterial)
        .gameObject()
        .AddComponent<game::TZ_VehicleUpgrade_Decal>();
}

void AddSpoilers(GameObject& root, Vec3 body) {
    GameObject& spoilers = Part(root, "Spoilers");
    spoilers.AddComponent<game::TZ_VehicleUpgrade_SpoilerManager>();
    // Set 0.2 in from the rear edge, so that the deepest spoiler stays on the car: on a body 4
    // long the wing reaches from -1.975 to -1.625, with the edge at -2.
    const float rear = -body.z * 0.5f + 0.2f;
    const float top = body.y * 0.5f;
    struct Shape {
        const char* name;
        float height;
        float depth;
    };
    for (const Shape& shape : {Shape{"Spoiler_Lip", 0.05f, 0.15f}, Shape{"Spoiler_Duck", 0.12f, 0.3f},
                               Shape{"Spoiler_Wing", 0.35f, 0.35f}}) {
        // Half the spoiler's own height is added so that it stands on the body: with a body 1.2
        // high, the 0.35 wing is centred at 0.775 and spans 0.6 to 0.95.
        GameObject& spoiler = Part(spoilers, shape.name, {0.0f, top + shape.height * 0.5f, rear});
        auto& part = spoiler.AddComponent<game::TZ_VehicleUpgrade_Spoiler>();
        // Despite the field's name this is the spoiler's own renderer, which Mesh returns, and not
        // the car body's.
        part.bodyRenderer = Mesh(spoiler, {body.x * 0.9f, shape.height, shape.depth},
                                 Material(shape.name, "Lit", {0.1f, 0.1f, 0.1f, 1.0f}));
    }
}

// In index order: the neon manager's colour names follow it (0 red ... 5 white).
void AddNeons(GameObject& root, Vec3 body) {
    GameObject& neons = Part(root, "Neons");
    neons.AddComponent<game::TZ_VehicleUpgrade_NeonManager>();
    struct Glow {
        const char* name;
        Color color;
    };
    constexpr std::array<Glow, 6> kGlows = {{
        {"Neon_Red", {1.0f, 0.05f, 0.05f, 1.0f}},
        {"Neon_Green", {0.1f, 1.0f, 0.2f, 1.0f}},
        {"Neon_Blue", {0.1f, 0.3f, 1.0f, 1.0f}},
        {"Neon_Yellow", {1.0f, 0.9f, 0.1f, 1.0f}},
        {"Neon_Orange", {1.0f, 0.5f, 0.05f, 1.0f}},
        {"Neon_White", Color::White()},
    }};
    for (const Glow& glow : kGlows) {
        // The six lamps share one spot at the underside of the body and differ only in name and
        // colour; this function leaves them all active.
        GameObject& neon = Part(neons, glow.name, {0.0f, -body.y * 0.5f, 0.0f});
        neon.AddComponent<game::TZ_VehicleUpgrade_Neon>();
        Lamp(neon, glow.color, 2.0f, 3.0f);
    }
}

void AddSirens(GameObject& root, Vec3 body) {
    GameObject& sirens = Part(root, "Sirens");
    sirens.AddComponent<game::TZ_VehicleUpgrade_SirenManager>();
    // Both sirens use the same point, 0.08 above the body. The bar is 0.15 tall, so its underside
    // clears the body by 0.005, while the 0.2 beacon sinks 0.02 into it.
    const Vec3 roof{0.0f, body.y * 0.5f + 0.08f, -0.2f};
    GameObject& police = Part(sirens, "Siren_Police", roof);
    police.AddComponent<game::TZ_VehicleUpgrade_Siren>();
    Mesh(police, {1.1f, 0.15f, 0.25f}, Material("SirenBar", "Unlit", {0.2f, 0.3f, 1.0f, 1.0f}));
    // The lamps are children of the bar, so they move and switch off with it. At 0.4 to each side
    // they sit inside its half width of 0.55.
    Lamp(Part(police, "Red", {-0.4f, 0.0f, 0.0f}), {1.0f, 0.05f, 0.05f, 1.0f}, 3.0f, 12.0f);
    Lamp(Part(police, "Blue", {0.4f, 0.0f, 0.0f}), {0.1f, 0.2f, 1.0f, 1.0f}, 3.0f, 12.0f);
    GameObject& amber = Part(sirens, "Siren_Amber", roof);
    amber.AddComponent<game::TZ_VehicleUpgrade_Siren>();
    Mesh(amber, {0.3f, 0.2f, 0.3f}, Material("SirenBeacon", "Unlit", {1.0f, 0.6f, 0.05f, 1.0f}));
    Lamp(amber, {1.0f, 0.6f, 0.05f, 1.0f}, 3.0f, 10.0f);
}

}  // namespace

void AddCarCustomisation(GameObject& root, Vec3 bodySize) {
    platform::MeshRenderer& body = AddBody(root, bodySize);
    AddUpgrades(root);
    AddPaint(root, body);
    AddDecals(root, bodySize);
    AddSpoilers(root, bodySize);
    AddNeons(root, bodySize);
    AddSirens(root, bodySize);
    Part(root, "WheelSet").AddComponent<game::TZ_VehicleUpgrade_WheelManager>();
    // Added once the managers are in place below the root, so a search through the children finds
    // them even during AddComponent.
    root.AddComponent<game::TZ_ModApplier>();
}

}  // namespace scenes
