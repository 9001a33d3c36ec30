/*
 * Lets a behaviour start routines and schedule its registered methods by handing the work, with
 * itself as owner, to the current engine's scheduler and delayed-call list. No running work is
 * tracked here; only the name tables filled at registration are read. A scheduled method comes
 * back through CallMethod when the delayed-call list finds it due.
 */
#include "platform/engine/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!", name());
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

// The name is looked up first, so an unknown one is reported as such even on an inactive object.
// Among duplicates the first registration wins, unlike CallMethod, which runs them all.
RoutineHandle Behaviour::StartRoutine(std::string_view name) {
    const auto found =
        std::find_if(routines_.begin(), routines_.end(), [&](const auto& r) { return r.name == name; });
    if (found == routines_.end()) {
        Log::Error("Routine '{}' couldn't be started: {} has no routine of that name", name, TypeName());
        return {};
    }
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!", this->name());
        return {};
    }
    return Engine::Current().Routines().Start(*this, found->call(*this), std::string(name));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(*this, handle);
}

void Behaviour::StopRoutine(std::string_view name) {
    Engine::Current().Routines().StopNamed(*this, name);
}

void Behaviour::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Current().Routines().IsRunning(*this, handle);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    const bool known =
        std::any_of(methods_.begin(), methods_.end(), [&](const auto& m) { return m.name == method; });
    // Checked at scheduling time, because DelayedCalls::Run ignores the result of CallMethod and a
    // wrong name would pass silently.
    if (!known) {
        Log::Error("Trying to invoke method {}.{} which does not exist", TypeName(), method);
        return;
    }
    Engine& engine = Engine::Current();
    // A negative delay counts as none: at game time 10, a delay of -1 is due at 10 and a delay of
    // 2.5 at 12.5.
    engine.Calls().Add(*this, method, engine.Clock().gameTime + std::max(0.0f, delay), repeatRate);
}

void Behaviour::CancelInvoke(std::string_view method) {
    Engine::Current().Calls().Cancel(*this, method);
}

void Behaviour::CancelInvoke() {
    Engine::Current().Calls().CancelAll(*this);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::Current().Calls().IsPending(*this, method);
}

bool Behaviour::CallMethod(std::string_view method) {
    bool called = false;
    // This walks the live list, so a called method must not register further methods.
    for (const auto& entry : methods_) {
        if (entry.name != method) continue;
        entry.call(*this);
        called = true;
    }
    return called;
}

}  // namespace platform
