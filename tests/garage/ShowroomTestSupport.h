#pragma once

#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScenario.h"

#include <gtest/gtest.h>

namespace garage_testing {

inline constexpr double kFrame = 1.0 / 64.0;  // exact in binary: timed rules fall on known frames

// An engine set up as the game sets it up, with the shipped assets, the invariant culture and a
// calendar clock standing still at a known moment in UTC.
class ShowroomTest : public ::testing::Test {
  protected:
    ShowroomTest() : engine({nullptr, scenes::ShippedAssetFolder()}) {
        scenes::SetUpGame(engine);
        platform::DeviceCalendar::SetCurrentCulture(platform::Culture::Invariant());
        platform::DeviceCalendar::Clock().SetZone(platform::TimeZoneRule::Utc());
        platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
    }

    void StepFrames(int count, double delta = kFrame) {
        for (int frame = 0; frame < count; ++frame) engine.Step(delta);
    }

    static platform::GameObject& Child(platform::GameObject& parent, const char* name, bool active = true) {
        platform::GameObject& child = platform::GameObject::Create(name);
        child.transform().SetParent(&parent.transform(), false);
        child.SetActive(active);
        return child;
    }

    // A bare showroom: the handler with its spawn point and nothing else, awake.
    game::TZ_MainMenuHandler& AddShowroom() {
        platform::GameObject& host = platform::GameObject::Create("TZ_MainMenu Handler");
        host.SetActive(false);  // fields first, then the handler wakes
        game::TZ_MainMenuHandler& handler = host.AddComponent<game::TZ_MainMenuHandler>();
        handler.carSpawnLocation = platform::GameObject::Create("Spawn").transform();
        host.SetActive(true);
        return handler;
    }

    platform::LogCapture log;
    platform::Engine engine;
};

}  // namespace garage_testing
