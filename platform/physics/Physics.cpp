#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"

namespace platform {

PhysicsWorld& Physics::World() {
    // Every query comes through here: the engine keeps the world at hand instead of searching its systems.
    Engine& engine = Engine::Current();
    PhysicsWorld*& world = engine.Statics().Get<PhysicsWorld*>();
    if (world == nullptr) world = engine.GetSystem<PhysicsWorld>();
    if (world == nullptr) world = &engine.AddSystem<PhysicsWorld>();
    return *world;
}

PhysicsWorld* Physics::FindWorld() {
    return Engine::Exists() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

}  // namespace platform
