#pragma once

namespace platform {

class Component;

// A layer that hooks into the frame (physics, audio play-out). Systems run in the order they were
// added, after the components of the same phase.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Once per physics step, after every FixedUpdate.
    virtual void OnPhysicsStep(double fixedDeltaTime) { static_cast<void>(fixedDeltaTime); }
    // Once per frame, after every LateUpdate.
    virtual void OnLateFrame(double deltaTime, double unscaledDeltaTime) {
        static_cast<void>(deltaTime);
        static_cast<void>(unscaledDeltaTime);
    }
    // After a component joined an object of the scene (not a template), and before one leaves its object.
    virtual void OnComponentsChanged(Component& component) { static_cast<void>(component); }
    // When the application is paused (true) or resumed (false), after the components heard of it.
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
};

}  // namespace platform
