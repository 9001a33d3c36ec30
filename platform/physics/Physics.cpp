#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"

namespace platform {

PhysicsWorld& Physics::World() {
    Engine& engine = Engine::Current();
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
    return engine.AddSystem<PhysicsWorld>();
}

PhysicsWorld* Physics::FindWorld() {
    return Engine::Exists() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

}  // namespace platform
