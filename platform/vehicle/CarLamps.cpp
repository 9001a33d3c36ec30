/*
 * Polls the car each late update and turns its beam and brake state into two emission colours,
 * written only when that state differs from the one last shown.
 */
#include "platform/vehicle/CarLamps.h"

#include "platform/core/Color.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"

namespace platform {
namespace {

constexpr Color kHeadGlow{0.45f, 0.43f, 0.38f, 1.0f};
constexpr Color kHeadBeam{1.0f, 0.97f, 0.85f, 1.0f};
constexpr Color kTailGlow{0.25f, 0.01f, 0.01f, 1.0f};
constexpr Color kTailBeams{0.5f, 0.02f, 0.02f, 1.0f};
constexpr Color kTailBrake{1.0f, 0.08f, 0.05f, 1.0f};

}  // namespace

void CarLamps::LateUpdate() {
    if (!car_) car_ = GetComponentInParent<CarController>();
    const CarController* car = car_.Get();
    if (car == nullptr) return;
    const bool beams = car->lowBeam() || car->highBeam();
    const bool braking = car->braking();
    // Until a write has succeeded shown_ is false, so the first frame writes even with beams and
    // brake both off, and a missing renderer or too few slots is tried again next frame.
    if (shown_ && beams == beams_ && braking == braking_) return;
    Show(beams, braking);
}

void CarLamps::Show(bool beams, bool braking) {
    MeshRenderer* renderer = lamps.Get();
    if (renderer == nullptr) return;
    const auto materials = renderer->materials();
    if (materials.size() < 2) return;
    materials[0]->SetColor("_EmissionColor", beams ? kHeadBeam : kHeadGlow);
    // Braking outranks the beams.
    materials[1]->SetColor("_EmissionColor", braking ? kTailBrake : beams ? kTailBeams : kTailGlow);
    beams_ = beams;
    braking_ = braking;
    shown_ = true;
}

}  // namespace platform
