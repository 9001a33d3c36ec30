#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

#include <optional>
#include <unordered_map>

namespace platform {

class GameObject;
class RigidBody;

// Remembers the poses of the interpolated rigid bodies at the last two physics steps, so that drawing
// can show them between steps: frames and physics steps do not line up, and a body drawn at its last
// step would move in jerks. Runs after the physics world in every physics step.
class BodyPoses final : public EngineSystem {
  public:
    // The current engine's pose history, added (after the physics world) on first use.
    static BodyPoses& Ensure();

    void OnPhysicsStep(double fixedDeltaTime) override;

    // The world matrix that carries the object's drawn pose: for an interpolated body at `fraction`
    // (0..1) of the way from the previous step's pose to the last one, as long as its transform still
    // stands where that step left it; nullopt for anything else (draw it where its transform is).
    std::optional<Mat4> InterpolatedMatrix(const GameObject& object, float fraction) const;

  private:
    struct Pose {
        Vec3 position{};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct History {
        Pose previous;
        Pose last;
    };

    std::unordered_map<const GameObject*, History> bodies_;
    std::unordered_map<const GameObject*, History> scratch_;
};

}  // namespace platform
