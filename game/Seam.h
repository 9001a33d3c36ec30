#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

// How one subsystem offers a service that another finds. A seam is a small interface in game/ (an
// `I...` header beside this one); a component of the offering subsystem implements it, e.g.
//     class InterstitialController : public platform::Behaviour, public game::ICrashInterstitial
// and a user finds it by type at the moment of use:
//   - in the open scene:            game::FindSeam<ICrashInterstitial>()
//   - on or under a known object:   object.GetComponent<I>(), GetComponentsInChildren<I>()
//   - behind a scene-set reference: game::SeamOf<I>(ref)
// A missing service is a null pointer: the user skips its step. Hold components (`Ref`), never
// interface pointers, across frames.
namespace game {

// The first component implementing the seam on an active object of the open scene, or null. The last
// one found is kept (engine-scoped) while it stays alive and active, so frequent users pay no search;
// its seam is kept beside it, so they pay no cast either: the seam lives as long as its component,
// which the reference tells.
template <typename Interface>
Interface* FindSeam() {
    struct Found {
        platform::Ref<platform::Component> component;
        Interface* service = nullptr;
    };
    auto& cached = platform::EngineStatic<Found, Interface>();
    if (const platform::Component* component = cached.component.Get()) {
        const platform::GameObject& object = component->gameObject();
        if (!component->IsDestroyRequested() && !object.IsDestroyRequested() && object.activeInHierarchy())
            return cached.service;
    }
    Interface* found = platform::FindObjectOfType<Interface>();
    cached.component = dynamic_cast<platform::Component*>(found);
    cached.service = found;
    return found;
}

// The seam behind a scene-set reference to a component, or null when the reference is empty or its
// component does not offer the seam.
template <typename Interface, typename T>
Interface* SeamOf(const platform::Ref<T>& reference) {
    return dynamic_cast<Interface*>(reference.Get());
}

}  // namespace game
