#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace platform {

// The silhouettes our car bodies come in.
enum class CarStyle { Coupe, Sedan, Hatchback, Sports, Van, Truck };

inline constexpr float kTandemSpacing = 1.1f;

// What a body is drawn around, in the car's space (+z forward, +y up).
struct CarBodyDesign {
    CarStyle style = CarStyle::Sedan;
    Vec3 center{};                // the middle of the body's box
    Vec3 size{1.8f, 1.2f, 4.4f};  // width, height from the underside to the roof, length
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float frontAxle = 1.3f;       // z of the front wheels' middle
    float rearAxle = -1.3f;       // z of the rear wheels' middle (the foremost of a tandem)
    int rearAxles = 1;            // a truck's tandem has two, kTandemSpacing apart
    float track = 1.55f;          // between the middles of the left and right wheels
    float wheelCenterY = -0.35f;  // the wheels' middle at rest
};

// A body made of a handful of shapes, and the places on it where the cosmetic parts go.
struct CarBody {
    std::shared_ptr<const Mesh> body;   // slot 0 trim (bumpers, grille, chassis), slot 1 paint
    std::shared_ptr<const Mesh> glass;  // slot 0
    std::shared_ptr<const Mesh> lamps;  // slot 0 head lamps, slot 1 tail lamps
    Vec3 bootLid;    // the top of the boot lid's rear edge in the middle (a hatch: the roof's rear edge)
    Vec3 roof;       // the middle of the roof's top
    Vec3 roofSize;   // width, thickness, length
    Vec3 hood;       // the middle of the bonnet's top
    Vec2 hoodSize;   // width, length
    Vec3 rightDoor;  // the middle of the right door's face, between the arches (x mirrors to the left)
    Vec2 doorSize;   // height, length
    float ground;    // height of the road under the car at rest
    float width;     // of the painted body
    float length;
};

// Builds the drawn shapes of cars: bodies in their silhouettes and round wheels.
class CarBodyBuilder {
  public:
    CarBodyBuilder() = delete;

    static CarBody Make(const CarBodyDesign& design);

    // A wheel around the origin, its axle along x and its face to +x (a left wheel is turned half
    // round): slot 0 the tyre (and the dark between the spokes), slot 1 the rim. With no spokes, the
    // rim is a plain disc.
    static std::shared_ptr<const Mesh> Wheel(float radius, float width, int spokes);
    // Every wheel of the design where it stands at rest, each a plain rim (for a car whose wheels are
    // drawn with its body).
    static std::shared_ptr<const Mesh> WheelSet(const CarBodyDesign& design);
};

}  // namespace platform
