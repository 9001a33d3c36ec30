#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace platform {

// Base of components that live once in a scene. Instance() looks the component up by type in the
// open scene while nothing (or a destroyed one) is cached, and caches what it finds; the cache is
// engine-scoped, so a new engine starts empty. Main thread only, like every look-up.
template <typename T>
class SceneSingleton : public Behaviour {
  public:
    static T* Instance() {
        Ref<T>& cached = EngineStatic<Ref<T>, SceneSingleton<T>>();
        if (!cached) cached = FindObjectOfType<T>();
        return cached.Get();
    }

  protected:
    SceneSingleton() = default;
    SceneSingleton(const SceneSingleton&) = default;
};

}  // namespace platform
