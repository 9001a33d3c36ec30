#include "scenes/BuildList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace scenes {

void RegisterBuildList(platform::Engine& engine) {
    // The boot scene holds a single marker object until start-up and consent move in.
    engine.Scenes().AddToBuild("Boot", [] { platform::GameObject::Create("Boot"); });
}

}  // namespace scenes
