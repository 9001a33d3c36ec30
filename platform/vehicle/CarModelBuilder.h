#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Math.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarBodyBuilder.h"

#include <optional>
#include <string>

namespace platform {

class GameObject;

// What a car model is made of. Positions are in the car's space, its origin at the body's centre.
struct CarModelSpec {
    std::string name = "Car";
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 bodySize{1.8f, 1.1f, 4.4f};
    float mass = 1400.0f;
    float wheelRadius = 0.34f;
    float wheelBase = 2.6f;      // front to rear axle
    float track = 1.55f;         // left to right wheel
    float wheelHeight = -0.25f;  // height the suspension hangs from
    float suspensionDistance = 0.2f;
    SuspensionSpring spring;
    Vec3 centerOfMass{0.0f, -0.45f, 0.0f};  // low, for a car that stays on its wheels
    Vec3 hoodCamera{0.0f, 0.75f, 0.4f};
    float maxEngineTorque = 250.0f;
    float brakeTorque = 1500.0f;
    float maxSpeed = 260.0f;
    bool withPlayerInput = true;    // gives the car the keyboard and touch input
    bool withBeams = true;          // two low-beam and two high-beam lights
    std::optional<CarStyle> style;  // a drawn body in this silhouette; none: the wheels alone are drawn

    // The wheels' middle at rest, below the car's origin: where the suspension holds them.
    float restWheelCenterY() const { return wheelHeight - suspensionDistance * spring.targetPosition; }
};

// A straight road of box tiles along +z, its top face at y = 0.
struct RoadSpec {
    std::string name = "Road";
    int layer = 0;
    int tileCount = 20;
    float tileLength = 50.0f;
    float width = 16.0f;
    float thickness = 1.0f;
    float startZ = -50.0f;
    float friction = 0.8f;
    Color surface = Color::Clear();  // the tiles' drawn colour; clear: not drawn
};

// Builds car models and test roads for scenes, tests and benchmarks.
//
// A car model: the root has a box collider (the body), a rigid body, the CarController and, when
// asked, a PlayerCarInput; children "CenterOfMass" (the controller's marker), "HoodCamera" (with
// the HoodCamera marker), four wheels "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR" with wheel
// colliders, each with a round "WheelModel" child (turned half round on the left), and the beam lights.
// With a style, the drawn body too: "Body" (material slots 0 trim, 1 paint), "Glass", and "Lamps" with
// the CarLamps that light them.
class CarModelBuilder {
  public:
    CarModelBuilder() = delete;

    // Fills `root` (for example the root of a template being built) with the car; gives the drawn body
    // when the design has a style.
    static std::optional<CarBody> Build(GameObject& root, const CarModelSpec& design);
    // A template (inert) car model.
    static GameObject& BuildTemplate(const CarModelSpec& design);
    // A live road in the open scene.
    static GameObject& BuildRoad(const RoadSpec& layout);
};

}  // namespace platform
