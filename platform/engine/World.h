#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <optional>
#include <vector>

// The game's view of the live world: create, copy, destroy and find objects in the current engine.
namespace platform {

inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
// Copies the component's object and returns the copy's matching component.
template <typename T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    const GameObject& source = original.gameObject();
    GameObject& copy = Engine::Current().Instantiate(source, parent);
    const auto& sourceComponents = source.components();
    for (std::size_t index = 0; index < sourceComponents.size(); ++index) {
        if (sourceComponents[index].get() == &original) return static_cast<T&>(*copy.components()[index]);
    }
    return *copy.GetComponent<T>();
}

inline void Destroy(Object& object, float delaySeconds = 0.0f) {
    Engine::Current().Destroy(object, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

// Takes every child of `parent` out of the scene at once (deactivated, so out of the physics world and
// the look-ups) and destroys it at the end of the frame, so that a rebuild in the same frame finds the
// places free. Children that deactivation callbacks move elsewhere still go.
inline void ClearChildren(Transform& parent) {
    const std::vector<Transform*> children = parent.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        GameObject& object = (*child)->gameObject();
        object.SetActive(false);
        Destroy(object);
    }
}

// First component of type T on an active object (or on any live object with includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& object : Engine::Current().Objects()) {
        if (!object || object->IsDestroyRequested()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// Every component of type T on active objects (or on all live ones), in object order, into `found`
// (emptied first): a caller that keeps the list allocates only when it grows.
template <typename T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) {
    found.clear();
    for (const auto& object : Engine::Current().Objects()) {
        if (!object || object->IsDestroyRequested()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        object->FindComponent<T>([&found](T& component) {
            found.push_back(&component);
            return false;
        });
    }
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    return found;
}

inline PreferenceStore& Preferences() {
    return Engine::Current().Preferences();
}
inline LayerTable& Layers() {
    return Engine::Current().Layers();
}
inline AssetLibrary& Assets() {
    return Engine::Current().Assets();
}
inline SceneManager& Scenes() {
    return Engine::Current().Scenes();
}

// Engine-scoped storage for what would be a static: see EngineStatics.
template <typename T, typename Tag = T>
T& EngineStatic() {
    return Engine::Current().Statics().Get<T, Tag>();
}

}  // namespace platform
