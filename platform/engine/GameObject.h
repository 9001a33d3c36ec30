#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

// dynamic_cast<T*>(component), for the look-ups. Whether the cast fails depends on the component's
// dynamic type alone, and a failing cast costs a walk of the class hierarchy with name comparisons:
// the types seen to fail are kept in a small table per T, so a look-up through a scene casts each of
// them once. A type the table has no room for is cast every time. Any thread may use it (the slots are
// atomic: a reader trusts only a slot that holds its own type).
template <typename T, typename C>
T* ComponentAs(C* component) {
    static constexpr std::size_t kSlots = 128;
    static constexpr std::size_t kProbes = 8;
    static std::array<std::atomic<const std::type_info*>, kSlots> notT{};
    const std::type_info* type = &typeid(*component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    std::atomic<const std::type_info*>* free = nullptr;
    for (std::size_t probe = 0; probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
        const std::type_info* kept = notT[slot].load(std::memory_order_relaxed);
        if (kept == type) return nullptr;
        if (kept == nullptr) {
            free = &notT[slot];
            break;
        }
    }
    T* typed = dynamic_cast<T*>(component);
    if (typed == nullptr && free != nullptr) free->store(type, std::memory_order_relaxed);
    return typed;
}

enum class MessageOptions { RequireReceiver, DontRequireReceiver };

// A named entity of a scene: tag, layer, active flag, one Transform and an ordered list of components.
class GameObject final : public Object {
  public:
    // A new, active object at the root of the open scene (or of the template or scene being built).
    static GameObject& Create(std::string name = "GameObject");

    // First active object with this name, or with this tag; null when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool isStatic) { isStatic_ = isStatic; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    // Index of the scene that owns the object; -1 for objects kept across scene loads.
    int sceneIndex() const;
    // Templates are inert: they receive no callbacks and are invisible to look-ups.
    bool isTemplate() const { return inert_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // The first component of type T that `accept` takes, or null: GetComponents without the list.
    template <typename T, typename Accept>
    T* FindComponent(Accept&& accept) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // From the program's block pool, as the objects themselves: a race makes short-lived objects.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, PooledAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Calls the method registered under this name on every behaviour of the object. Logs an error
    // when the receiver is required and none has it. Returns whether any behaviour received it.
    bool SendMessage(std::string_view method, MessageOptions options = MessageOptions::RequireReceiver);

  private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inert_ = false;
    int scene_ = 0;
    std::size_t objectSlot_ = 0;  // where the engine owns it (live objects)
    Transform* transform_ = nullptr;
    ComponentList components_;
};

// The subject that a listener class T's `using TriggerSubject = S;` names (see ContactSubject).
template <typename S>
inline constexpr ContactSubject kContactSubject{
    [](const GameObject& root) { return root.GetComponent<S>() != nullptr; },
    [](const Component& component) { return ComponentAs<const S>(&component) != nullptr; }};

template <typename T>
constexpr const ContactSubject* TriggerSubjectOf() {
    if constexpr (requires { typename T::TriggerSubject; }) {
        return &kContactSubject<typename T::TriggerSubject>;
    } else {
        return nullptr;
    }
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(std::is_copy_constructible_v<T>, "components must be copyable for object copies");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    component->contactCallbacks_ = Component::ContactCallbacksOf<T>();
    component->frameCallbacks_ = Component::FrameCallbacksOf<T>();
    component->triggerSubject_ = TriggerSubjectOf<T>();
    component->cloner_ = [](const Component& source) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(source));
    };
    AttachComponent(std::move(component));
    return added;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* typed = ComponentAs<T>(component.get())) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
    }
    return found;
}

template <typename T, typename Accept>
T* GameObject::FindComponent(Accept&& accept) const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* typed = ComponentAs<T>(component.get()); typed && accept(*typed)) return typed;
    }
    return nullptr;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !inert_) return;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* typed = ComponentAs<T>(component.get())) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (const Transform* child : transform_->children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* node = transform_; node != nullptr; node = node->parent()) {
        const GameObject& object = node->gameObject();
        if (!includeInactive && !object.activeInHierarchy_ && !object.inert_) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace platform
