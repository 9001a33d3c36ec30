#include "platform/window/BodyPoses.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// A body that moved further than this in one step was teleported (a respawn, the floating origin):
// blending across the jump would smear it through the scene.
constexpr float kTeleportDistance = 10.0f;

}  // namespace

BodyPoses& BodyPoses::Ensure() {
    Engine& engine = Engine::Current();
    if (BodyPoses* poses = engine.GetSystem<BodyPoses>()) return *poses;
    Physics::World();  // systems run in the order they were added: the history follows the physics step
    return engine.AddSystem<BodyPoses>();
}

void BodyPoses::OnPhysicsStep(double) {
    scratch_.clear();
    for (const auto& object : Engine::Current().Objects()) {
        if (object == nullptr || !object->activeInHierarchy()) continue;
        const RigidBody* body = object->GetComponent<RigidBody>();
        if (body == nullptr || !body->enabled() || body->interpolation() != BodyInterpolation::Interpolate)
            continue;
        const Transform& transform = object->transform();
        const Pose now{transform.position(), transform.rotation()};
        const auto known = bodies_.find(object.get());
        const Pose previous = known != bodies_.end() ? known->second.last : now;
        scratch_.emplace(object.get(), History{previous, now});
    }
    std::swap(bodies_, scratch_);
}

std::optional<Mat4> BodyPoses::InterpolatedMatrix(const GameObject& object, float fraction) const {
    const auto found = bodies_.find(&object);
    if (found == bodies_.end()) return std::nullopt;
    const History& history = found->second;
    const Transform& transform = object.transform();
    if (transform.position() != history.last.position || transform.rotation() != history.last.rotation)
        return std::nullopt;
    if (math::Distance(history.previous.position, history.last.position) > kTeleportDistance)
        return std::nullopt;
    const Vec3 position = math::Lerp(history.previous.position, history.last.position, fraction);
    const Quat rotation = math::Slerp(history.previous.rotation, history.last.rotation, fraction);
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(Mat4(1.0f), transform.lossyScale());
}

}  // namespace platform
