/*
 * Merges keyboard and on-screen controls into one set of car inputs. Pedals and nitro are on if
 * either side asks for them, while steering takes the stronger of a smoothed key or button value
 * and a direct axis value. The smoothed value is kept between calls, so ReadInputs should run once
 * per input step with that step's time.
 */
#include "platform/vehicle/PlayerCarInput.h"

#include "platform/device/Input.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool Held(Key first, Key second) {
    return Input::GetKey(first) || Input::GetKey(second);
}

// The larger of two demands, keeping its sign.
float Stronger(float a, float b) {
    // A tie goes to the first argument, so equal and opposite demands do not cancel.
    return std::abs(a) >= std::abs(b) ? a : b;
}

}  // namespace

void PlayerCarInput::Update() {
    CarController* player = Vehicles::ActivePlayerVehicle();
    // With no active player set, each car with this component counts as the player's.
    const bool isPlayer = player == nullptr || &player->gameObject() == &gameObject();
    if (isPlayer && Input::GetKeyDown(Key::C)) Vehicles::RequestChangeCamera();
}

CarInputs PlayerCarInput::ReadInputs(const CarController&, float deltaTime) {
    CarInputs inputs;
    inputs.throttle = Held(Key::W, Key::UpArrow) ? 1.0f : 0.0f;
    inputs.brake = Held(Key::S, Key::DownArrow) ? 1.0f : 0.0f;
    inputs.handbrake = Input::GetKey(Key::Space) ? 1.0f : 0.0f;
    inputs.nitro = Held(Key::LeftShift, Key::RightShift);
    // Opposite keys held together give 0, which steers back to centre.
    float buttonSteer =
        (Held(Key::D, Key::RightArrow) ? 1.0f : 0.0f) - (Held(Key::A, Key::LeftArrow) ? 1.0f : 0.0f);
    float axisSteer = 0.0f;

    if (Vehicles::mobileControlsEnabled()) {
        const MobileInputState& touch = Vehicles::MobileInput();
        inputs.throttle = std::max(inputs.throttle, touch.gas ? 1.0f : 0.0f);
        inputs.brake = std::max(inputs.brake, touch.brake ? 1.0f : 0.0f);
        inputs.handbrake = std::max(inputs.handbrake, touch.handbrake ? 1.0f : 0.0f);
        inputs.nitro = inputs.nitro || touch.nitro;
        // Only the chosen controller type's touch steering is read; the keys keep working with all
        // of them.
        switch (Vehicles::mobileController()) {
            case MobileControllerType::Touchscreen:
                buttonSteer = Stronger(buttonSteer, (touch.right ? 1.0f : 0.0f) - (touch.left ? 1.0f : 0.0f));
                break;
            case MobileControllerType::Accelerometer:
                axisSteer = touch.tiltAxis;
                break;
            case MobileControllerType::SteeringWheel:
            case MobileControllerType::Joystick:
                axisSteer = touch.steerAxis;
                break;
        }
    }

    // The return rate also applies while steering against the current side: from 0.5 toward -1
    // with a step of 0.02 s, the value moves by 0.12 to 0.38. Once past centre, the slower steer
    // rate takes over.
    const float rate = (buttonSteer == 0.0f || buttonSteer * steer_ < 0.0f) ? returnRate : steerRate;
    steer_ = math::MoveTowards(steer_, buttonSteer, rate * deltaTime);
    inputs.steer = Stronger(steer_, std::clamp(axisSteer, -1.0f, 1.0f));
    return inputs;
}

}  // namespace platform
