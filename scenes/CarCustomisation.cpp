/*
 * Hangs the optional equipment of a car on its root as a tree of child objects, with simple meshes
 * sized and placed from the measurements of the drawn body. Each group is a child holding its
 * manager, with the choices as children below it, so a group's choices all exist side by side once
 * the car is built. The small helpers at the top create the children, meshes, materials and lamps,
 * and the group builders combine them. The body must already be drawn when this runs, because the
 * paint works on its renderer.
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
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Creates a child in the parent's space. The layer is copied once, here, so the root needs its
// final layer before the tree is built; a later change on the root does not pass through this
// code.
GameObject& Part(GameObject& parent, std::string name, Vec3 localPosition = {}) {
    GameObject& child = GameObject::Create(std::move(name));
    child.SetLayer(parent.layer());
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

std::shared_ptr<platform::Material> Material(std::string name, const char* shader, Color color) {
    auto material = std::make_shared<platform::Material>(std::move(name), shader);
    material->SetColor(color);
    return material;
}

// The position of a material in the list is the slot number that the mesh's shapes refer to, so
// both have to be changed together.
platform::MeshRenderer& Draw(GameObject& object, platform::Mesh mesh,
                             std::vector<std::shared_ptr<platform::Material>> materials) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const platform::Mesh>(std::move(mesh)));
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
}

// Takes two opposite corners in the object's own space, each component of `low` below that of
// `high`, where the mesh itself works with bounds.
void Slab(platform::Mesh& mesh, Vec3 low, Vec3 high, int slot = 0,
          platform::MeshShape shape = platform::MeshShape::Box,
          platform::Quat rotation = platform::math::Identity()) {
    mesh.Add(shape, platform::Bounds::FromMinMax(low, high), slot, rotation);
}

platform::Light& Lamp(GameObject& object, Color color, float intensity, float range) {
    auto& light = object.AddComponent<platform::Light>();
    light.SetColor(color);
    light.SetIntensity(intensity);
    light.range = range;
    return light;
}

// The body the car model drew: slot 0 the trim, slot 1 the paint.
platform::MeshRenderer& FindBody(GameObject& root) {
    // Both a missing "Body" child and one without a renderer end in the exception, so a model
    // built in the wrong order stops here instead of giving a paint part with nothing to colour.
    platform::Transform* body = root.transform().Find("Body");
    platform::MeshRenderer* renderer =
        body != nullptr ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    if (renderer == nullptr) throw std::logic_error("car model '" + root.name() + "' has no drawn body");
    return *renderer;
}

void AddUpgrades(GameObject& root) {
    GameObject& upgrades = Part(root, "Upgrades");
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
    // The part recolours the car's own body, not a mesh of its own; index 1 is the paint slot,
    // while slot 0 keeps the trim.
    paint.bodyRenderer = body;
    paint.index = 1;
}

// Three slots (their names are part of the stored keys) and four decals, each drawn in its colour: twin
// stripes over the hood and roof, and on each door a band with a roundel.
void AddDecals(GameObject& root, const platform::CarBody& body) {
    GameObject& decals = Part(root, "Decals");
    auto& manager = decals.AddComponent<game::TZ_VehicleUpgrade_DecalManager>();
    manager.materials = {
        Material("Decal_Stripes", "Lit", Color::White()),
        Material("Decal_Flames", "Lit", {1.0f, 0.45f, 0.05f, 1.0f}),
        Material("Decal_Number", "Lit", Color::Black()),
        Material("Decal_Checker", "Lit", {0.9f, 0.9f, 0.9f, 1.0f}),
    };
    // Every slot is drawn with this clear material at first, so the decal meshes are there from
    // the start but show nothing until a slot gets one of the materials above.
    manager.nullMaterial = Material("Decal_None", "Unlit", Color::Clear());
    constexpr float kLift = 0.006f;  // above the paint
    constexpr float kThickness = 0.01f;

    platform::Mesh stripes;
    // For a body 1.8 wide a stripe is 0.216 wide, with centres at 0.184 left and right of the
    // middle, which leaves a gap of about 0.15 between the two.
    const float stripe = body.width * 0.12f;
    // Hood and roof stripes are one mesh on an object placed at the hood, so the roof's position
    // has to be expressed relative to the hood, here along the car and below in height.
    const float roofOffset = body.roof.z - body.hood.z;
    for (const float x : {-stripe * 0.85f, stripe * 0.85f}) {
        const float half = stripe * 0.5f;
        Slab(stripes, {x - half, kLift, -body.hoodSize.y * 0.46f},
             {x + half, kLift + kThickness, body.hoodSize.y * 0.46f});
        const float roofHeight = body.roof.y - body.hood.y;
        Slab(stripes, {x - half, roofHeight + kLift, roofOffset - body.roofSize.z * 0.5f},
             {x + half, roofHeight + kLift + kThickness, roofOffset + body.roofSize.z * 0.5f});
    }
    Draw(Part(decals, "Decal_Hood", body.hood), std::move(stripes), {manager.nullMaterial})
        .gameObject()
        .AddComponent<game::TZ_VehicleUpgrade_Decal>();

    for (const auto& [name, side] : {std::pair{"Decal_Left", -1.0f}, std::pair{"Decal_Right", 1.0f}}) {
        platform::Mesh door;
        // The sign turns the decal to the outside of its door: the middle lies 0.011 out, so the
        // sheet spans 0.006 to 0.016 from the door's surface and does not flicker against the
        // paint.
        const float out = side * (kLift + kThickness * 0.5f);
        const Vec2 size = body.doorSize;
        // The door size holds the height in x and the length along the car in y. With a height of
        // 0.6 the band runs from 0.132 to 0.216 above the door's middle, and the roundel from
        // -0.225 to 0.105, so the two stay apart.
        const float band = size.x * 0.14f;
        Slab(door, {out - kThickness * 0.5f, size.x * 0.22f, -size.y * 0.5f},
             {out + kThickness * 0.5f, size.x * 0.22f + band, size.y * 0.5f});
        const float roundel = size.x * 0.55f;
        door.Add(platform::MeshShape::Cylinder,
                 platform::Bounds({out, -size.x * 0.1f, 0.0f}, {kThickness, roundel, roundel}), 0);
        // Only the right door is measured; the left one is its mirror image across the car's
        // middle.
        const Vec3 at{side * body.rightDoor.x, body.rightDoor.y, body.rightDoor.z};
        Draw(Part(decals, name, at), std::move(door), {manager.nullMaterial})
            .gameObject()
            .AddComponent<game::TZ_VehicleUpgrade_Decal>();
    }
}

// On the boot lid's rear edge: a lip, a ducktail and a wing on two struts with end plates.
void AddSpoilers(GameObject& root, const platform::CarBody& body) {
    GameObject& spoilers = Part(root, "Spoilers");
    spoilers.AddComponent<game::TZ_VehicleUpgrade_SpoilerManager>();
    const float half = body.width * 0.46f;
    platform::Mesh lip;
    Slab(lip, {-half, 0.0f, -0.1f}, {half, 0.06f, 0.12f}, 0, platform::MeshShape::Wedge);
    platform::Mesh duck;
    Slab(duck, {-half, 0.0f, -0.12f}, {half, 0.14f, 0.3f}, 0, platform::MeshShape::Wedge);
    platform::Mesh wing;
    // The struts end at 0.32 while the blade starts at 0.3, so they reach into it and its slight
    // tilt opens no gap.
    for (const float x : {-body.width * 0.3f, body.width * 0.3f})
        Slab(wing, {x - 0.025f, 0.0f, -0.1f}, {x + 0.025f, 0.32f, -0.02f});
    Slab(wing, {-half, 0.3f, -0.22f}, {half, 0.35f, 0.06f}, 0, platform::MeshShape::Box,
         platform::math::AngleAxis(-6.0f, platform::math::Right()));
    // The end plates stand on the blade's two ends and overlap it above, below and along the car.
    for (const float x : {-half, half}) Slab(wing, {x - 0.015f, 0.24f, -0.24f}, {x + 0.015f, 0.42f, 0.08f});
    struct Shape {
        const char* name;
        platform::Mesh mesh;
    };
    std::array<Shape, 3> shapes{{{"Spoiler_Lip", std::move(lip)},
                                 {"Spoiler_Duck", std::move(duck)},
                                 {"Spoiler_Wing", std::move(wing)}}};
    for (Shape& shape : shapes) {
        GameObject& spoiler = Part(spoilers, shape.name, body.bootLid);
        auto& part = spoiler.AddComponent<game::TZ_VehicleUpgrade_Spoiler>();
        // This is the spoiler's own renderer, not the car's body. Each spoiler also has its own
        // material, so recolouring one leaves the others as they are.
        part.bodyRenderer =
            Draw(spoiler, std::move(shape.mesh), {Material(shape.name, "Lit", {0.1f, 0.1f, 0.1f, 1.0f})});
    }
}

// In index order: the neon manager's colour names follow it (0 red ... 5 white). Each is a lamp just
// above the road and a pool of its light glowing on the road around the car.
void AddNeons(GameObject& root, const platform::CarBody& body) {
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
    constexpr float kLampHeight = 0.08f;
    platform::Mesh pool;
    // The object sits at lamp height, so the pool is pushed back down: its middle is 0.015 above
    // the ground and its faces at 0.010 and 0.020, just clear of the road. It is wider and longer
    // than the car, so it shows around the edges.
    pool.Add(
        platform::MeshShape::Box,
        platform::Bounds({0.0f, 0.015f - kLampHeight, 0.0f}, {body.width * 2.6f, 0.01f, body.length * 1.5f}),
        0);
    // One mesh serves all six neons, as they differ only in colour; the constant type keeps one
    // neon from altering it for the rest.
    const auto shared = std::make_shared<const platform::Mesh>(std::move(pool));
    for (const Glow& glow : kGlows) {
        GameObject& neon = Part(neons, glow.name, {0.0f, body.ground + kLampHeight, 0.0f});
        neon.AddComponent<game::TZ_VehicleUpgrade_Neon>();
        Lamp(neon, glow.color, 2.0f, 3.0f);
        auto& light = neon.AddComponent<platform::MeshRenderer>();
        light.SetMesh(shared);
        light.SetSharedMaterial(Material(std::string(glow.name) + "_Glow", "Glow", glow.color));
    }
}

// A siren's lamps tint the car and the road close by; brighter or farther reaching, they would drown the
// daylight all round the car.
constexpr float kSirenIntensity = 0.6f;
constexpr float kSirenRange = 4.0f;

// On the roof: a police bar with its red and blue lamps, or an amber beacon.
void AddSirens(GameObject& root, const platform::CarBody& body) {
    GameObject& sirens = Part(root, "Sirens");
    sirens.AddComponent<game::TZ_VehicleUpgrade_SirenManager>();
    const auto glowing = [](std::string name, Color color) {
        auto material = Material(std::move(name), "Lit", color);
        // Setting the emission to the lamp's own colour keeps the lens bright where no light falls
        // on it.
        material->SetColor("_EmissionColor", color);
        return material;
    };
    const auto base = Material("SirenBase", "Lit", {0.12f, 0.12f, 0.13f, 1.0f});

    GameObject& police = Part(sirens, "Siren_Police", body.roof);
    police.AddComponent<game::TZ_VehicleUpgrade_Siren>();
    platform::Mesh bar;
    // The bar is 1.1 wide but never wider than the roof: a roof of 1.0 gives a half width of 0.5.
    // The lenses are inset from this value, so it must stay above 0.05 for them to have any width.
    const float half = std::min(0.55f, body.roofSize.x * 0.5f);
    Slab(bar, {-half, 0.0f, -0.12f}, {half, 0.05f, 0.12f}, 0);
    Slab(bar, {-half + 0.02f, 0.05f, -0.1f}, {-0.03f, 0.14f, 0.1f}, 1);
    Slab(bar, {0.03f, 0.05f, -0.1f}, {half - 0.02f, 0.14f, 0.1f}, 2);
    // The order follows the slots above: base, left lens, right lens.
    Draw(police, std::move(bar),
         {base, glowing("SirenRed", {1.0f, 0.05f, 0.05f, 1.0f}),
          glowing("SirenBlue", {0.1f, 0.25f, 1.0f, 1.0f})});
    Lamp(Part(police, "Red", {-0.3f, 0.1f, 0.0f}), {1.0f, 0.05f, 0.05f, 1.0f}, kSirenIntensity, kSirenRange);
    Lamp(Part(police, "Blue", {0.3f, 0.1f, 0.0f}), {0.1f, 0.2f, 1.0f, 1.0f}, kSirenIntensity, kSirenRange);

    GameObject& amber = Part(sirens, "Siren_Amber", body.roof);
    amber.AddComponent<game::TZ_VehicleUpgrade_Siren>();
    platform::Mesh beacon;
    // The cylinder's axis lies along x, as the thin x size shows; the quarter turn about the
    // forward axis stands it upright, so 0.04 becomes the height of the foot.
    beacon.Add(platform::MeshShape::Cylinder, platform::Bounds({0.0f, 0.02f, 0.0f}, {0.04f, 0.3f, 0.3f}), 0,
               platform::math::AngleAxis(90.0f, platform::math::Forward()));
    beacon.Add(platform::MeshShape::Cylinder, platform::Bounds({0.0f, 0.12f, 0.0f}, {0.16f, 0.22f, 0.22f}), 1,
               platform::math::AngleAxis(90.0f, platform::math::Forward()));
    Draw(amber, std::move(beacon), {base, glowing("SirenBeacon", {1.0f, 0.6f, 0.05f, 1.0f})});
    Lamp(Part(amber, "Beacon", {0.0f, 0.15f, 0.0f}), {1.0f, 0.6f, 0.05f, 1.0f}, kSirenIntensity, kSirenRange);
}

}  // namespace

void AddCarCustomisation(GameObject& root, const platform::CarBody& body) {
    // The groups are independent of each other and only need the root and the body's measurements.
    AddUpgrades(root);
    AddPaint(root, FindBody(root));
    AddDecals(root, body);
    AddSpoilers(root, body);
    AddNeons(root, body);
    AddSirens(root, body);
    Part(root, "WheelSet").AddComponent<game::TZ_VehicleUpgrade_WheelManager>();
    // Comes last, so that the managers and their parts already stand below the root when the
    // applier is added.
    root.AddComponent<game::TZ_ModApplier>();
}

}  // namespace scenes
