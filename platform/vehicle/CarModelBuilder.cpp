/*
 * Assembles a car or a road as a tree of objects from a plain description. A car starts with the
 * root's collider, rigid body and controller; the parts below are then made one by one, and those
 * the controller needs, the mass marker and the beam lights, are handed to it as they appear. The
 * drawn body comes last and only with a style. Templates run the same build on a root supplied by
 * the engine, while a road is a separate, simpler tree of static boxes.
 */
#include "platform/vehicle/CarModelBuilder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarLamps.h"
#include "platform/vehicle/HoodCamera.h"
#include "platform/vehicle/PlayerCarInput.h"

#include <array>

namespace platform {
namespace {

// The position is in the parent's space. The parent's layer is copied once, here, so a later
// change of it does not come through this function.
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
    // Starts off to agree with the controller, whose low and high beam flags both begin false.
    light.SetEnabled(false);
    return Ref<Light>(light);
}

// Each call makes a new material, so objects share one only when the caller passes the same
// pointer on. Without an emission argument the material does not glow.
std::shared_ptr<Material> Lit(std::string name, Color color, Color emission = Color::Black()) {
    auto material = std::make_shared<Material>(std::move(name), "Lit");
    material->SetColor(color);
    material->SetColor("_EmissionColor", emission);
    return material;
}

MeshRenderer& Draw(GameObject& object, std::shared_ptr<const Mesh> mesh,
                   std::vector<std::shared_ptr<Material>> materials) {
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
}

CarBody BuildBody(GameObject& root, const CarModelSpec& design, CarStyle style) {
    CarBodyDesign drawn;
    drawn.style = style;
    drawn.size = design.bodySize;
    drawn.wheelRadius = design.wheelRadius;
    // Half the wheelbase each way, the same places Build gives the wheel colliders, so the drawn
    // body lines up with the wheels.
    drawn.frontAxle = design.wheelBase * 0.5f;
    drawn.rearAxle = -design.wheelBase * 0.5f;
    drawn.track = design.track;
    // Uses the height at rest, not the suspension's mount: with the default sizes and a spring
    // target of 0.5 it is -0.25 - 0.2 * 0.5 = -0.35.
    drawn.wheelCenterY = design.restWheelCenterY();
    CarBody body = CarBodyBuilder::Make(drawn);
    Draw(Child(root, "Body", {}), body.body,
         {Lit("CarTrim", {0.08f, 0.08f, 0.09f, 1.0f}), std::make_shared<Material>("CarPaint", "Paint")});
    Draw(Child(root, "Glass", {}), body.glass, {Lit("CarGlass", {0.1f, 0.13f, 0.18f, 1.0f})});
    // The order of these two materials matters: CarLamps writes the head lamp colour to slot 0 and
    // the tail lamp colour to slot 1.
    MeshRenderer& lamps =
        Draw(Child(root, "Lamps", {}), body.lamps,
             {Lit("HeadLamp", {0.85f, 0.85f, 0.8f, 1.0f}), Lit("TailLamp", {0.35f, 0.02f, 0.02f, 1.0f})});
    root.AddComponent<CarLamps>().lamps = lamps;
    return body;
}

}  // namespace

std::optional<CarBody> CarModelBuilder::Build(GameObject& root, const CarModelSpec& design) {
    root.SetTag(design.tag);
    // Must come before the first child is made, since each child takes its parent's layer at
    // creation.
    root.SetLayer(design.layer);
    BoxCollider& body = root.AddComponent<BoxCollider>();
    body.SetSize(design.bodySize);
    body.SetFriction(0.3f);
    RigidBody& rigidBody = root.AddComponent<RigidBody>();
    rigidBody.SetMass(design.mass);
    rigidBody.SetAngularDrag(0.05f);

    CarController& car = root.AddComponent<CarController>();
    car.maxEngineTorque = design.maxEngineTorque;
    car.brakeTorque = design.brakeTorque;
    car.maxSpeed = design.maxSpeed;
    car.centerOfMass = &Child(root, "CenterOfMass", design.centerOfMass).transform();
    Child(root, "HoodCamera", design.hoodCamera).AddComponent<HoodCamera>();

    // One mesh and one pair of materials serve all four wheels, so a change to the shared material
    // reaches each of them.
    const auto wheelModel = CarBodyBuilder::Wheel(design.wheelRadius, 0.24f, 5);
    const std::vector<std::shared_ptr<Material>> wheelMaterials{Lit("Tyre", {0.05f, 0.05f, 0.05f, 1.0f}),
                                                                Lit("Rim", {0.7f, 0.7f, 0.72f, 1.0f})};
    const float halfTrack = design.track * 0.5f;
    const float halfBase = design.wheelBase * 0.5f;
    // With the default track 1.55 and wheelbase 2.6 the front left wheel hangs at x -0.775, z 1.3.
    // Negative x is left and positive z is front.
    const std::array<std::pair<const char*, Vec3>, 4> wheels{{
        {"Wheel_FL", {-halfTrack, design.wheelHeight, halfBase}},
        {"Wheel_FR", {halfTrack, design.wheelHeight, halfBase}},
        {"Wheel_RL", {-halfTrack, design.wheelHeight, -halfBase}},
        {"Wheel_RR", {halfTrack, design.wheelHeight, -halfBase}},
    }};
    for (const auto& [name, position] : wheels) {
        GameObject& holder = Child(root, name, position);
        WheelCollider& wheel = holder.AddComponent<WheelCollider>();
        wheel.SetRadius(design.wheelRadius);
        wheel.SetSuspensionDistance(design.suspensionDistance);
        wheel.SetSuspensionSpring(design.spring);
        GameObject& model = Child(holder, "WheelModel", {});
        // The half turn about the up axis points the same face of the shared mesh outwards on both
        // sides of the car.
        if (position.x < 0.0f) model.transform().SetLocalRotation(math::AngleAxis(180.0f, math::Up()));
        Draw(model, wheelModel, wheelMaterials);
    }
    if (design.withBeams) {
        // The front face of the body box: a length of 4.4 puts the lights at z 2.2.
        const float front = design.bodySize.z * 0.5f;
        for (const float x : {-0.6f, 0.6f}) {
            car.lowBeamLights.push_back(BeamLight(root, "LowBeam", {x, 0.0f, front}, 40.0f));
            car.highBeamLights.push_back(BeamLight(root, "HighBeam", {x, 0.1f, front}, 120.0f));
        }
    }
    if (design.withPlayerInput) root.AddComponent<PlayerCarInput>();
    // The car is already complete and drivable at this point; without a style there is just no
    // body to draw or return.
    if (!design.style) return std::nullopt;
    return BuildBody(root, design, *design.style);
}

GameObject& CarModelBuilder::BuildTemplate(const CarModelSpec& design) {
    // The drawn body that Build returns is dropped here; a caller that needs it has to call Build
    // itself.
    return Engine::Current().BuildTemplate(design.name, [&design](GameObject& root) { Build(root, design); });
}

GameObject& CarModelBuilder::BuildRoad(const RoadSpec& layout) {
    GameObject& road = GameObject::Create(layout.name);
    road.SetLayer(layout.layer);
    road.SetStatic(true);
    for (int index = 0; index < layout.tileCount; ++index) {
        // The half places the tile's centre, so neighbours meet edge to edge. By default tile 0 is
        // centred at -25 and spans -50 to 0, and tile 19 ends at 950. A count of zero leaves a
        // road without tiles.
        const float z = layout.startZ + (static_cast<float>(index) + 0.5f) * layout.tileLength;
        GameObject& tile = Child(road, "Tile", {0.0f, -layout.thickness * 0.5f, z});
        // Set on each tile as well as on the road, because Child passes on the layer but not the
        // static flag.
        tile.SetStatic(true);
        BoxCollider& box = tile.AddComponent<BoxCollider>();
        box.SetSize({layout.width, layout.thickness, layout.tileLength});
        box.SetFriction(layout.friction);
        // A fully transparent surface, the default, gives a tile that collides but has no
        // renderer.
        if (layout.surface.a > 0.0f) {
            MeshRenderer& renderer = tile.AddComponent<MeshRenderer>();
            renderer.SetLocalBounds(Bounds({}, box.size()));
            renderer.SetSharedMaterial(Lit(layout.name + " Surface", layout.surface));
        }
    }
    return road;
}

}  // namespace platform
