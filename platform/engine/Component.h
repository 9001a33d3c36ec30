#pragma once

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Transform;
struct Collision;

// A part of a game object. The engine calls the lifecycle hooks below; they are public so that every
// layer (physics, UI) can dispatch them through the engine, but game code never calls them itself.
//
// Lifecycle: Awake once, when the object is first active in the hierarchy (after a builder or copy
// set the fields); OnEnable each time the component becomes active-and-enabled; Start once, before
// its first Update or FixedUpdate; OnDisable when it stops being active-and-enabled; OnDestroy once,
// for a component that was awakened. Components must be copyable: copying a game object copies every
// component through its copy constructor, with references into the copied tree pointed at the copies.
//
// The look-up templates are defined in GameObject.h, which code using them includes.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The dynamic type's name, for logs.
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

  protected:
    Component() = default;
    // A copy takes the source's settings, not its identity or lifecycle state.
    Component(const Component& other) : Object(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class Engine;
    friend class GameObject;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    bool released_ = false;  // OnDestroy ran and the engine let go of it
};

}  // namespace platform
