#pragma once

#include "platform/engine/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class ChangeCount;
class Collider;
class Component;
class GameObject;
class Transform;
struct Collision;

// The per-frame callbacks a component class overrides, as bits: the frame loop calls no others.
enum class FrameCallback : std::uint8_t {
    FixedUpdate = 1u << 0,
    Update = 1u << 1,
    LateUpdate = 1u << 2,
};
inline constexpr std::size_t kFrameCallbackCount = 3;

// The contact callbacks a component class handles (overrides), as bits: the physics step calls no
// others, and builds what a callback hears only for a component that listens.
enum class ContactCallback : std::uint8_t {
    CollisionEnter = 1u << 0,
    CollisionStay = 1u << 1,
    CollisionExit = 1u << 2,
    TriggerEnter = 1u << 3,
    TriggerStay = 1u << 4,
    TriggerExit = 1u << 5,
};

// The one kind of collider a listener's trigger callbacks act on: those whose root object carries a
// component of a given class. A component class declares it as
//     using TriggerSubject = SomeComponent;
// and the physics step then pairs its triggers with no other collider, so the narrowphase never
// works for a callback that would do nothing. (GameObject.h makes one per class.)
struct ContactSubject {
    bool (*carriedBy)(const GameObject& root);
    bool (*is)(const Component& component);
};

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
    // Inline: game code asks for it thousands of times a frame.
    Transform& transform() const { return *transform_; }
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

    bool HandlesContact(ContactCallback callback) const {
        return (contactCallbacks_ & static_cast<std::uint8_t>(callback)) != 0;
    }
    // Whether the class handles any of the trigger callbacks.
    bool HandlesTriggers() const {
        constexpr auto kTriggers = static_cast<std::uint8_t>(ContactCallback::TriggerEnter) |
                                   static_cast<std::uint8_t>(ContactCallback::TriggerStay) |
                                   static_cast<std::uint8_t>(ContactCallback::TriggerExit);
        return (contactCallbacks_ & kTriggers) != 0;
    }
    // What its trigger callbacks act on, as its class declares it; null: any collider.
    const ContactSubject* triggerSubject() const { return triggerSubject_; }
    bool HandlesFrame(FrameCallback callback) const {
        return (frameCallbacks_ & static_cast<std::uint8_t>(callback)) != 0;
    }
    // Which contact and frame callbacks class T overrides (itself or through a base below Component).
    template <typename T>
    static constexpr std::uint8_t ContactCallbacksOf();
    template <typename T>
    static constexpr std::uint8_t FrameCallbacksOf();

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
    // Leaves this component out of the passes of `callback` until `changes` moves on from where it
    // stands now, for a callback that knows it has nothing to do until then; a pass then calls it at its
    // place as before. Nothing for a callback the class does not override. `changes` must outlive the
    // component's sleep: a member of the component, or a count that lives as long as the program.
    void SleepUntil(FrameCallback callback, const ChangeCount& changes);

    Component() = default;
    // A copy takes the source's settings, not its identity or lifecycle state.
    Component(const Component& other)
        : Object(),
          triggerSubject_(other.triggerSubject_),
          contactCallbacks_(other.contactCallbacks_),
          frameCallbacks_(other.frameCallbacks_),
          enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class Engine;
    friend class GameObject;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, set with gameObject_
    Cloner cloner_ = nullptr;
    const ContactSubject* triggerSubject_ = nullptr;  // set for the component's class when it is added
    std::uint8_t contactCallbacks_ = 0;               // set for the component's class when it is added
    std::uint8_t frameCallbacks_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    bool released_ = false;  // OnDestroy ran and the engine let go of it
    // Where the engine lists it, so that letting go of one component costs no search of the lists.
    std::size_t componentSlot_ = 0;
    std::size_t startSlot_ = 0;
    std::array<std::size_t, kFrameCallbackCount> frameSlots_{};  // in the lists of the hooks it overrides
};

template <typename T>
constexpr std::uint8_t Component::ContactCallbacksOf() {
    // &T::F names Component's own member unless a class from Component to T overrides F.
    using CollisionHook = void (Component::*)(const Collision&);
    using TriggerHook = void (Component::*)(Collider&);
    auto bit = [](bool overridden, ContactCallback callback) {
        return overridden ? static_cast<std::uint8_t>(callback) : std::uint8_t{0};
    };
    return static_cast<std::uint8_t>(
        bit(!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>, ContactCallback::CollisionEnter) |
        bit(!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>, ContactCallback::CollisionStay) |
        bit(!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>, ContactCallback::CollisionExit) |
        bit(!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>, ContactCallback::TriggerEnter) |
        bit(!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>, ContactCallback::TriggerStay) |
        bit(!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>, ContactCallback::TriggerExit));
}

template <typename T>
constexpr std::uint8_t Component::FrameCallbacksOf() {
    using Hook = void (Component::*)();
    auto bit = [](bool overridden, FrameCallback callback) {
        return overridden ? static_cast<std::uint8_t>(callback) : std::uint8_t{0};
    };
    return static_cast<std::uint8_t>(
        bit(!std::is_same_v<decltype(&T::FixedUpdate), Hook>, FrameCallback::FixedUpdate) |
        bit(!std::is_same_v<decltype(&T::Update), Hook>, FrameCallback::Update) |
        bit(!std::is_same_v<decltype(&T::LateUpdate), Hook>, FrameCallback::LateUpdate));
}

}  // namespace platform
