#pragma once

namespace platform {

// The driver's demands of one input step, after the input provider's own sensitivity handling.
// Throttle, brake and handbrake run 0..1, steer -1 (left) .. +1 (right).
struct CarInputs {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    bool nitro = false;
};

// How the on-screen controls steer (the numbering is the stored "ControllerType").
enum class MobileControllerType { Touchscreen = 0, Accelerometer = 1, SteeringWheel = 2, Joystick = 3 };

// What the on-screen controls hold right now: the touch buttons write the flags, a steering-wheel or
// joystick widget writes steerAxis and the device's tilt writes tiltAxis (both -1..1).
struct MobileInputState {
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool handbrake = false;
    bool nitro = false;
    float steerAxis = 0.0f;
    float tiltAxis = 0.0f;
};

}  // namespace platform
