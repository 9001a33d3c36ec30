#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The base of the game's scripted components: resumable routines, named methods that messages and
// delayed calls reach, and named routines. Routines stop when the object is deactivated or the
// behaviour destroyed; disabling the behaviour alone leaves them running.
class Behaviour : public Component {
  public:
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine registered under this name; logs an error when there is none.
    RoutineHandle StartRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls the named method after `delay` seconds of game time, and then every `repeatRate`
    // seconds when that is positive. A name without a registered method logs an error.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Runs the named method now; false when this behaviour has none by that name.
    bool CallMethod(std::string_view method);

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;

    // Named methods and routines are registered by member pointer, so copies of the behaviour
    // call their own members.
    template <typename T>
    void RegisterMethod(std::string name, void (T::*method)()) {
        methods_.push_back(
            {std::move(name), [method](Behaviour& self) { (static_cast<T&>(self).*method)(); }});
    }
    template <typename T>
    void RegisterRoutine(std::string name, Routine (T::*routine)()) {
        routines_.push_back(
            {std::move(name), [routine](Behaviour& self) { return (static_cast<T&>(self).*routine)(); }});
    }

  private:
    template <typename Fn>
    struct Named {
        std::string name;
        Fn call;
    };
    std::vector<Named<std::function<void(Behaviour&)>>> methods_;
    std::vector<Named<std::function<Routine(Behaviour&)>>> routines_;
};

}  // namespace platform
