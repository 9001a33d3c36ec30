/*
 * Turns a table of car kinds into object templates, adds a simple booster template, and sets up
 * the pool that uses them in a race. Each table row becomes one set of meshes and materials when
 * the templates are registered, and every car built from that row shares the set. The race half
 * finds templates by name, so registration has to run first: a name that loads nothing is skipped
 * silently and only leaves the pool smaller.
 */
#include "scenes/TrafficTemplates.h"

#include "platform/core/Color.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarBodyBuilder.h"
#include "scenes/ProjectSettings.h"
#include "traffic/RandomTrafficCarColor.h"
#include "traffic/TZ_TrafficCar.h"
#include "traffic/TZ_TrafficPooling.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

namespace {

// Height of the body's underside above the root's origin. LookOf and BuildCar both add it to half
// the body height, so the drawn body and the collision box stay in line.
constexpr float kGroundClearance = 0.25f;

// Lengths are in the root's local units: x across the car, y up, z along it. The axles are z
// positions from the origin, hence the negative rear ones.
struct CarKind {
    const char* name;
    platform::Vec3 bodySize;
    float mass;
    float maximumSpeed;  // units per second; each recovery draws up to 1.5 times this
    platform::CarStyle style;
    float wheelRadius;
    float track;
    float frontAxle;
    float rearAxle;
    int rearAxles;
};

// The registered functions keep references to these rows, so the table must live as long as the
// templates do. Rows are filled by position: a new field in CarKind needs its value at the same
// place in each row.
const CarKind kCarKinds[] = {
    {traffic::kSedan,
     {1.9f, 1.4f, 4.5f},
     1400.0f,
     15.0f,
     platform::CarStyle::Sedan,
     0.32f,
     1.6f,
     1.4f,
     -1.4f,
     1},
    {traffic::kHatchback,
     {1.8f, 1.5f, 3.9f},
     1150.0f,
     13.0f,
     platform::CarStyle::Hatchback,
     0.31f,
     1.55f,
     1.2f,
     -1.2f,
     1},
    {traffic::kVan,
     {2.0f, 2.2f, 5.2f},
     2100.0f,
     12.0f,
     platform::CarStyle::Van,
     0.36f,
     1.72f,
     1.75f,
     -1.65f,
     1},
    {traffic::kTruck,
     {2.3f, 3.2f, 8.0f},
     7000.0f,
     10.0f,
     platform::CarStyle::Truck,
     0.5f,
     1.95f,
     2.8f,
     -1.6f,
     2},
};

// What every traffic car of a kind draws besides its painted body, shared by all of them.
struct TrafficLook {
    platform::CarBody body;
    std::shared_ptr<const platform::Mesh> wheels;
    std::shared_ptr<platform::Material> glass;
    // The order is that of the renderer's material slots: head lamp, then tail lamp. The tyre list
    // likewise puts the tyre before the rim.
    std::vector<std::shared_ptr<platform::Material>> lamps;
    std::vector<std::shared_ptr<platform::Material>> tyres;
};

std::shared_ptr<platform::Material> Lit(std::string name, platform::Color color,
                                        platform::Color emission = platform::Color::Black()) {
    auto material = std::make_shared<platform::Material>(std::move(name), "Lit");
    material->SetColor(color);
    material->SetColor("_EmissionColor", emission);
    return material;
}

// Meant to run once for each kind, not for each car, since it makes new meshes and materials at
// every call.
TrafficLook LookOf(const CarKind& kind) {
    platform::CarBodyDesign design;
    design.style = kind.style;
    design.size = kind.bodySize;
    // For the truck, 3.2 high, the centre is 0.25 + 1.6 = 1.85, so the body reaches from 0.25 to
    // 3.45.
    design.center = {0.0f, kGroundClearance + 0.5f * kind.bodySize.y, 0.0f};
    design.wheelRadius = kind.wheelRadius;
    design.wheelWidth = kind.wheelRadius * 0.7f;
    design.frontAxle = kind.frontAxle;
    design.rearAxle = kind.rearAxle;
    design.rearAxles = kind.rearAxles;
    design.track = kind.track;
    // One radius up, the wheels just touch y 0, the road, while the body hangs clear of it.
    design.wheelCenterY = kind.wheelRadius;
    // Traffic drives with its lamps lit: faint by day, plain to see at night.
    return {platform::CarBodyBuilder::Make(design),
            platform::CarBodyBuilder::WheelSet(design),
            Lit("TrafficCar_Glass", {0.1f, 0.13f, 0.18f, 1.0f}),
            {Lit("TrafficCar_HeadLamp", {0.85f, 0.85f, 0.8f, 1.0f}, {0.7f, 0.66f, 0.55f, 1.0f}),
             Lit("TrafficCar_TailLamp", {0.35f, 0.02f, 0.02f, 1.0f}, {0.45f, 0.02f, 0.02f, 1.0f})},
            {Lit("TrafficCar_Tyre", {0.05f, 0.05f, 0.05f, 1.0f}),
             Lit("TrafficCar_Rim", {0.6f, 0.6f, 0.62f, 1.0f})}};
}

// The child takes the root's layer as it is at this moment; a later change of the root's layer
// doesn't reach it.
void Draw(platform::GameObject& root, const char* name, std::shared_ptr<const platform::Mesh> mesh,
          std::vector<std::shared_ptr<platform::Material>> materials) {
    platform::GameObject& part = platform::GameObject::Create(name);
    part.SetLayer(root.layer());
    part.transform().SetParent(&root.transform(), false);
    auto& renderer = part.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
}

std::vector<platform::Color> Palette() {
    return {{0.80f, 0.10f, 0.10f, 1.0f}, {0.10f, 0.25f, 0.75f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f},
            {0.08f, 0.08f, 0.08f, 1.0f}, {0.60f, 0.62f, 0.65f, 1.0f}, {0.95f, 0.75f, 0.10f, 1.0f},
            {0.15f, 0.50f, 0.20f, 1.0f}, {0.45f, 0.20f, 0.55f, 1.0f}};
}

void BuildCar(platform::GameObject& root, const CarKind& kind, const TrafficLook& look,
              const std::shared_ptr<platform::Material>& base,
              const std::shared_ptr<platform::Material>& paint) {
    // Has to come before the Draw calls, which copy this layer to the glass, lamps and wheels.
    root.SetLayer(layers::kTrafficCar);
    const platform::Vec3 centre{0.0f, kGroundClearance + 0.5f * kind.bodySize.y, 0.0f};

    auto& body = root.AddComponent<platform::BoxCollider>();
    body.SetSize(kind.bodySize);
    body.SetCenter(centre);
    body.SetFriction(0.3f);

    auto& rigid = root.AddComponent<platform::RigidBody>();
    rigid.SetMass(kind.mass);

    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(look.body.body);
    // Base in slot 0, paint in slot 1. The colour component below is given the same two materials,
    // so both places must change together.
    renderer.SetSharedMaterials({base, paint});
    Draw(root, "Glass", look.body.glass, {look.glass});
    Draw(root, "Lamps", look.body.lamps, look.lamps);
    Draw(root, "Wheels", look.wheels, look.tyres);

    auto& car = root.AddComponent<game::TZ_TrafficCar>();
    car.bodyCollider = body;
    car.maximumSpeed = kind.maximumSpeed;

    auto& colour = root.AddComponent<game::RandomTrafficCarColor>();
    colour.carColors = Palette();
    colour.baseMaterial = base;
    colour.paintMaterial = paint;
}

void BuildBooster(platform::GameObject& root) {
    const platform::Vec3 size{1.2f, 1.2f, 1.2f};
    auto& box = root.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    // No mesh is set on this renderer, so its bounds are given by hand, from the same size as the
    // trigger box.
    renderer.SetLocalBounds(platform::Bounds({}, size));
    auto glow = std::make_shared<platform::Material>("Booster", "Unlit");
    glow->SetColor(platform::Color{0.2f, 0.9f, 1.0f, 1.0f});
    renderer.SetSharedMaterial(glow);
}

}  // namespace

void RegisterTrafficTemplates(platform::Engine& engine) {
    // One base and one paint template shared by every car; each car paints its own copy.
    auto base = std::make_shared<platform::Material>("TrafficCar_Base", "Lit");
    base->SetColor(platform::Color{0.12f, 0.12f, 0.13f, 1.0f});
    auto paint = std::make_shared<platform::Material>("TrafficCar_Paint", "Paint");
    for (const CarKind& kind : kCarKinds) {
        // LookOf runs here, at registration, and the function keeps the result; its shared
        // pointers let all cars of the kind use the same meshes. Base and paint are held the same
        // way and so outlive this call.
        engine.Assets().RegisterTemplate(
            kind.name, [&kind, look = LookOf(kind), base, paint](platform::GameObject& root) {
                BuildCar(root, kind, look, base, paint);
            });
    }
    engine.Assets().RegisterTemplate(traffic::kBooster, BuildBooster);
}

game::TZ_TrafficPooling& BuildRaceTraffic(const RaceTrafficOptions& options) {
    std::vector<float> laneX = options.laneX;
    std::sort(laneX.begin(), laneX.end());

    platform::GameObject& lanes = platform::GameObject::Create("Traffic Lines");
    std::vector<platform::Ref<platform::Transform>> anchors;
    for (std::size_t index = 0; index < laneX.size(); ++index) {
        platform::GameObject& anchor = platform::GameObject::Create("Line " + std::to_string(index));
        anchor.transform().SetParent(&lanes.transform(), false);
        anchor.transform().SetPosition({laneX[index], options.laneY, 0.0f});
        anchors.emplace_back(anchor.transform());
    }

    platform::GameObject& object = platform::GameObject::Create("TZ_TrafficPooling");
    auto& pool = object.AddComponent<game::TZ_TrafficPooling>();
    pool.lines = std::move(anchors);
    for (const TrafficPoolEntry& entry : options.cars) {
        // The count is passed on unchanged. A template named in two entries is added twice, each
        // time with its own count.
        if (platform::GameObject* carTemplate = platform::Assets().LoadTemplate(entry.templateName)) {
            pool.trafficCars.push_back({carTemplate, entry.count});
        }
    }
    for (const std::string& name : options.boosterTemplates) {
        if (platform::GameObject* booster = platform::Assets().LoadTemplate(name)) {
            pool.boosterPrefabs.emplace_back(booster);
        }
    }
    if (pool.boosterPrefabs.empty() && !options.boosterTemplates.empty()) {
        if (platform::GameObject* standIn = platform::Assets().LoadTemplate(traffic::kBooster)) {
            pool.boosterPrefabs.emplace_back(standIn);
        }
    }
    return pool;
}

}  // namespace scenes
