#include "scenes/TrafficTemplates.h"

#include "platform/core/Color.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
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

constexpr float kGroundClearance = 0.25f;

// Body size is width, height and length along x, y and z. One size serves both the collider and
// the render bounds, so they can't drift apart.
struct CarKind {
    const char* name;
    platform::Vec3 bodySize;
    float mass;
    float maximumSpeed;  // units per second; each recovery draws up to 1.5 times this
};

const CarKind kCarKinds[] = {
    {traffic::kSedan, {1.9f, 1.4f, 4.5f}, 1400.0f, 15.0f},
    {traffic::kHatchback, {1.8f, 1.5f, 3.9f}, 1150.0f, 13.0f},
    {traffic::kVan, {2.0f, 2.2f, 5.2f}, 2100.0f, 12.0f},
    {traffic::kTruck, {2.3f, 3.2f, 8.0f}, 7000.0f, 10.0f},
};

// Returns a new vector at each call, so a car's colour list can be changed without touching
// another's.
std::vector<platform::Color> Palette() {
    return {{0.80f, 0.10f, 0.10f, 1.0f}, {0.10f, 0.25f, 0.75f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f},
            {0.08f, 0.08f, 0.08f, 1.0f}, {0.60f, 0.62f, 0.65f, 1.0f}, {0.95f, 0.75f, 0.10f, 1.0f},
            {0.15f, 0.50f, 0.20f, 1.0f}, {0.45f, 0.20f, 0.55f, 1.0f}};
}

void BuildCar(platform::GameObject& root, const CarKind& kind,
              const std::shared_ptr<platform::Material>& base,
              const std::shared_ptr<platform::Material>& paint) {
    root.SetLayer(layers::kTrafficCar);
    // Half the height plus the clearance puts the underside at 0.25: a sedan 1.4 high gets its
    // centre at 0.95 and spans 0.25 to 1.65.
    const platform::Vec3 centre{0.0f, kGroundClearance + 0.5f * kind.bodySize.y, 0.0f};

    auto& body = root.AddComponent<platform::BoxCollider>();
    body.SetSize(kind.bodySize);
    body.SetCenter(centre);
    body.SetFriction(0.3f);

    auto& rigid = root.AddComponent<platform::RigidBody>();
    rigid.SetMass(kind.mass);

    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    renderer.SetLocalBounds(platform::Bounds(centre, kind.bodySize));
    // Slot 0 is the base and slot 1 the paint. The colour component below gets the same two
    // pointers, so change both places together.
    renderer.SetSharedMaterials({base, paint});

    auto& car = root.AddComponent<game::TZ_TrafficCar>();
    car.bodyCollider = body;
    car.maximumSpeed = kind.maximumSpeed;

    auto& colour = root.AddComponent<game::RandomTrafficCarColor>();
    colour.carColors = Palette();
    colour.baseMaterial = base;
    colour.paintMaterial = paint;
}

// Makes a trigger without a rigid body. The render bounds are centred on the origin, unlike a
// car's, so they reach 0.6 below it.
void BuildBooster(platform::GameObject& root) {
    const platform::Vec3 size{1.2f, 1.2f, 1.2f};
    auto& box = root.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    auto& renderer = root.AddComponent<platform::MeshRenderer>();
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
        // The table entry is captured by reference, which holds because kCarKinds has static
        // storage; a local table would dangle once this function returns. The materials are shared
        // pointers captured by value, so the callbacks keep them alive.
        engine.Assets().RegisterTemplate(kind.name, [&kind, base, paint](platform::GameObject& root) {
            BuildCar(root, kind, base, paint);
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
        // A failed load gives null, and the entry's count is then lost rather than shared among
        // the others: without the truck template the default 40 cars become 34.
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
