#pragma once

#include "platform/engine/Math.h"
#include "platform/physics/WheelCollider.h"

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
    bool withPlayerInput = true;  // gives the car the keyboard and touch input
    bool withBeams = true;        // two low-beam and two high-beam lights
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
};

// Builds car models and test roads for scenes, tests and benchmarks.
//
// A car model: the root has a box collider (the body), a rigid body, the CarController and, when
// asked, a PlayerCarInput; children "CenterOfMass" (the controller's marker), "HoodCamera" (with
// the HoodCamera marker), four wheels "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR" with wheel
// colliders, each with a "WheelModel" child, and the beam lights.
class CarModelBuilder {
  public:
    CarModelBuilder() = delete;

    // Fills `root` (for example the root of a template being built) with the car.
    static void Build(GameObject& root, const CarModelSpec& design);
    // A template (inert) car model.
    static GameObject& BuildTemplate(const CarModelSpec& design);
    // A live road in the open scene.
    static GameObject& BuildRoad(const RoadSpec& layout);
};

}  // namespace platform
