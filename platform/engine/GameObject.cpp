/*
 * Looks objects up by name or tag, changes their state, and passes messages to their behaviours.
 * Objects live in the current engine's list, so look-ups scan that list, and creation goes through
 * the engine too. Setters store the new value first and then tell the engine, either by raising
 * its change count, which makes kept look-ups stale, or through a callback. All of it needs a
 * current engine; without one, Engine::Current() throws.
 */
#include "platform/engine/GameObject.h"

#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

namespace {

template <typename Predicate>
GameObject* FindFirst(Predicate predicate) {
    for (const auto& object : Engine::Current().Objects()) {
        // Entries can be null until the frame ends, so the null test must come first. The list is
        // in creation order, so the oldest match wins.
        if (object && object->activeInHierarchy() && !object->IsDestroyRequested() && predicate(*object)) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([name](const GameObject& object) { return object.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([tag](const GameObject& object) { return object.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& object : Engine::Current().Objects()) {
        if (object && object->activeInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
    }
    return found;
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    Engine::Current().NoteSceneChange();
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    Engine::Current().NoteSceneChange();
}

void GameObject::SetLayer(int layer) {
    // A rejected layer changes neither the object nor the change count.
    if (layer < 0 || layer >= LayerTable::kLayerCount) {
        Log::Error("Layer {} is outside 0..31; '{}' keeps layer {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
    Engine::Current().NoteSceneChange();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(*this);
}

int GameObject::sceneIndex() const {
    return scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.gameObject_ = this;
    // A Transform is recorded before the next line reads transform_, so it points to itself, and
    // components attached later receive the same pointer.
    if (auto* transform = dynamic_cast<Transform*>(&attached)) transform_ = transform;
    attached.transform_ = transform_;
    components_.push_back(std::move(component));
    // Comes last, so whatever the engine runs from here finds the component already linked and
    // listed.
    Engine::Current().OnComponentAttached(attached);
}

bool GameObject::SendMessage(std::string_view method, MessageOptions options) {
    bool received = false;
    // Index loop: a receiver may add components.
    for (std::size_t index = 0; index < components_.size(); ++index) {
        auto* behaviour = dynamic_cast<Behaviour*>(components_[index].get());
        if (behaviour == nullptr || behaviour->destroyed_) continue;
        // Every live behaviour is tried, even after one has received the message. If a method
        // throws, the exception is logged, received keeps its earlier value and the loop goes on.
        Engine::Current().Guard(*behaviour, "SendMessage",
                                [&] { received |= behaviour->CallMethod(method); });
    }
    if (!received && options == MessageOptions::RequireReceiver) {
        Log::Error("SendMessage {} has no receiver!", method);
    }
    return received;
}

}  // namespace platform
