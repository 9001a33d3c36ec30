#pragma once

#include "platform/calendar/Culture.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/calendar/TimeZoneRule.h"
#include "platform/core/Log.h"
#include "scenes/RaceScenario.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace test_support {

inline constexpr double kFrame = 1.0 / 64.0;  // exact in binary: timed rules fall on known frames
inline constexpr int kFramesPerSecond = 64;

// Fixes the current engine's device to a culture and time zone, so that a test reads the same on
// every machine.
inline void PinDevice(const platform::Culture& culture = platform::Culture::Invariant(),
                      platform::TimeZoneRule zone = platform::TimeZoneRule::Utc()) {
    platform::DeviceCalendar::SetCurrentCulture(culture);
    platform::DeviceCalendar::Clock().SetZone(std::move(zone));
}

// A test on a race world set up as the game sets it up (scenes::RaceScenario), with an in-memory store,
// the shipped assets unless the options say otherwise, a pinned device and captured log lines. Data
// assets a test registers in memory (engine.Assets().RegisterData) shadow the shipped ones.
class ScenarioTest : public ::testing::Test {
  protected:
    explicit ScenarioTest(scenes::RaceScenarioOptions options = {})
        : scenario(std::move(options)), engine(scenario.engine()) {
        PinDevice();
    }

    void StepFrames(int count, double delta = kFrame) { scenario.Step(delta, count); }

    // Loads the race scene (the selected one unless named) and steps the frame that opens it; the
    // session then exists.
    game::TZ_GamePlayHandler& LoadRace(const char* scene = nullptr) {
        if (scene != nullptr) engine.Preferences().SetString("SelectedScene", scene);
        scenario.LoadRace();
        engine.Step(kFrame);
        game::TZ_GamePlayHandler* session = scenario.session();
        if (session == nullptr) throw std::runtime_error("the race scene has no session");
        return *session;
    }

    platform::LogCapture log;
    scenes::RaceScenario scenario;
    platform::Engine& engine;
};

}  // namespace test_support
