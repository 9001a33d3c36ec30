#pragma once

#include "game/IShowroom.h"
#include "platform/engine/GameObject.h"

#include <string_view>

namespace game {

// The main menu's objects a rewarded test drive works on, found by their scene names: the canvas, the
// garage's handler object and, under the canvas, the test-drive button and the tuning menu.
struct ShowroomTestDrive {
    static constexpr int kMinutes = 5;

    // Looks the objects up (the handler and the button only when the canvas exists).
    static ShowroomTestDrive Find(std::string_view buttonName);

    // The garage on the handler object, or null.
    IShowroom* Showroom() const;
    // Lends car `carIndex` for kMinutes unless it is owned (bought or lent already); when it is the car
    // on display, the tuning menu opens for its race.
    void Grant(IShowroom& showroom, int carIndex) const;

    platform::GameObject* canvas = nullptr;
    platform::GameObject* handler = nullptr;
    platform::GameObject* button = nullptr;
    platform::GameObject* modSelection = nullptr;
};

}  // namespace game
