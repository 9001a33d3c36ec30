#include "platform/vehicle/CarModelBuilder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/HoodCamera.h"
#include "platform/vehicle/PlayerCarInput.h"

#include <array>

namespace platform {
namespace {

GameObject& Child(GameObject& parent, std::string name, Vec3 localPosition) {
    GameObject& child = GameObject::Create(std::move(name));
    child.SetLayer(parent.layer());
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

Ref<Light> BeamLight(GameObject& root, std::string name, Vec3 localPosition, float range) {
    GameObject& object = Child(root, std::move(name), localPosition);
    Light& light = object.AddComponent<Light>();
    light.type = LightType::Spot;
    light.range = range;
    light.SetEnabled(false);
    return Ref<Light>(light);
}

}  // namespace

void CarModelBuilder::Build(GameObject& root, const CarModelSpec& spec) {
    root.SetTag(spec.tag);
    root.SetLayer(spec.layer);
    BoxCollider& body = root.AddComponent<BoxCollider>();
    body.SetSize(spec.bodySize);
    body.SetFriction(0.3f);
    RigidBody& rigidBody = root.AddComponent<RigidBody>();
    rigidBody.SetMass(spec.mass);
    rigidBody.SetAngularDrag(0.05f);

    CarController& car = root.AddComponent<CarController>();
    car.maxEngineTorque = spec.maxEngineTorque;
    car.brakeTorque = spec.brakeTorque;
    car.maxSpeed = spec.maxSpeed;
    car.centerOfMass = &Child(root, "CenterOfMass", spec.centerOfMass).transform();
    Child(root, "HoodCamera", spec.hoodCamera).AddComponent<HoodCamera>();

    const float halfTrack = spec.track * 0.5f;
    const float halfBase = spec.wheelBase * 0.5f;
    const std::array<std::pair<const char*, Vec3>, 4> wheels{{
        {"Wheel_FL", {-halfTrack, spec.wheelHeight, halfBase}},
        {"Wheel_FR", {halfTrack, spec.wheelHeight, halfBase}},
        {"Wheel_RL", {-halfTrack, spec.wheelHeight, -halfBase}},
        {"Wheel_RR", {halfTrack, spec.wheelHeight, -halfBase}},
    }};
    for (const auto& [name, position] : wheels) {
        GameObject& holder = Child(root, name, position);
        WheelCollider& wheel = holder.AddComponent<WheelCollider>();
        wheel.SetRadius(spec.wheelRadius);
        wheel.SetSuspensionDistance(spec.suspensionDistance);
        wheel.SetSuspensionSpring(spec.spring);
        GameObject& model = Child(holder, "WheelModel", {});
        model.AddComponent<MeshRenderer>().SetLocalBounds(
            Bounds({}, {0.25f, spec.wheelRadius * 2.0f, spec.wheelRadius * 2.0f}));
    }
    if (spec.withBeams) {
        const float front = spec.bodySize.z * 0.5f;
        for (const float x : {-0.6f, 0.6f}) {
            car.lowBeamLights.push_back(BeamLight(root, "LowBeam", {x, 0.0f, front}, 40.0f));
            car.highBeamLights.push_back(BeamLight(root, "HighBeam", {x, 0.1f, front}, 120.0f));
        }
    }
    if (spec.withPlayerInput) root.AddComponent<PlayerCarInput>();
}

GameObject& CarModelBuilder::BuildTemplate(const CarModelSpec& spec) {
    return Engine::Current().BuildTemplate(spec.name, [&spec](GameObject& root) { Build(root, spec); });
}

GameObject& CarModelBuilder::BuildRoad(const RoadSpec& spec) {
    GameObject& road = GameObject::Create(spec.name);
    road.SetLayer(spec.layer);
    road.SetStatic(true);
    for (int index = 0; index < spec.tileCount; ++index) {
        const float z = spec.startZ + (static_cast<float>(index) + 0.5f) * spec.tileLength;
        GameObject& tile = Child(road, "Tile", {0.0f, -spec.thickness * 0.5f, z});
        tile.SetStatic(true);
        BoxCollider& box = tile.AddComponent<BoxCollider>();
        box.SetSize({spec.width, spec.thickness, spec.tileLength});
        box.SetFriction(spec.friction);
    }
    return road;
}

}  // namespace platform
