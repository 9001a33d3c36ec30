/*
 * Passes a component's changes of state to the current engine, which holds the lists the frame
 * passes read. While no game object owns the component, SetEnabled changes only the flag and
 * SleepUntil does nothing.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, because OnEnabledChanged reads the flag to choose between
    // enabling and disabling.
    enabled_ = enabled;
    if (gameObject_ != nullptr) Engine::Current().OnEnabledChanged(*this);
}

void Component::SleepUntil(FrameCallback callback, const ChangeCount& changes) {
    if (gameObject_ != nullptr) Engine::Current().Sleep(*this, callback, changes);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free releases it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Log lines read better without the platform namespace.
    if (name.rfind("platform::", 0) == 0) name.erase(0, 10);
    return name;
}

}  // namespace platform
