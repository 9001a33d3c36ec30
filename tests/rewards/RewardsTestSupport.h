#pragma once

#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScenario.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace rewards_testing {

inline constexpr double kFrame = 1.0 / 64.0;  // exact in binary: one second is 64 frames

inline platform::DateTime Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return platform::DateTime::FromParts(year, month, day, hour, minute, second).value();
}

// An engine set up as the game sets it up, with the shipped assets, the invariant culture and a
// calendar clock standing still at noon, 26 December 2026, in UTC.
class RewardsTest : public ::testing::Test {
  protected:
    RewardsTest() { Launch(); }

    // Starts the engine again as a new launch of the game would: the session's flags start clean; the
    // stored progress, the device's clock, zone and culture stay.
    void Relaunch() {
        const platform::DateTime utc = platform::DeviceCalendar::Clock().UtcNow();
        platform::TimeZoneRule zone = platform::DeviceCalendar::Clock().Zone();
        const platform::Culture& culture = platform::DeviceCalendar::CurrentCulture();
        std::vector<std::pair<std::string, int>> ints;
        for (const char* key : kCarriedInts) {
            if (store().HasKey(key)) ints.emplace_back(key, store().GetInt(key));
        }
        std::vector<std::pair<std::string, std::string>> strings;
        for (const char* key : kCarriedStrings) {
            if (store().HasKey(key)) strings.emplace_back(key, store().GetString(key));
        }
        engine_.reset();
        Launch();
        for (const auto& [key, value] : ints) store().SetInt(key, value);
        for (const auto& [key, value] : strings) store().SetString(key, value);
        platform::DeviceCalendar::Clock().SetZone(std::move(zone));
        platform::DeviceCalendar::Clock().SetUtcNow(utc);
        platform::DeviceCalendar::SetCurrentCulture(culture);
    }

    void StepFrames(int count, double delta = kFrame) {
        for (int frame = 0; frame < count; ++frame) engine().Step(delta);
    }

    platform::Engine& engine() { return *engine_; }
    platform::PreferenceStore& store() { return engine_->Preferences(); }
    static platform::LocalClock& clock() { return platform::DeviceCalendar::Clock(); }

    platform::LogCapture log;

  private:
    static constexpr std::array<const char*, 4> kCarriedInts = {"Currency", "DailyCarouselIndex",
                                                                "RewardOpenedToday", "NitroCharges"};
    static constexpr std::array<const char*, 1> kCarriedStrings = {"DailyCarouselTime"};

    void Launch() {
        engine_ = std::make_unique<platform::Engine>(
            platform::Engine::Options{nullptr, scenes::ShippedAssetFolder()});
        scenes::SetUpGame(*engine_);
        platform::DeviceCalendar::SetCurrentCulture(platform::Culture::Invariant());
        platform::DeviceCalendar::Clock().SetZone(platform::TimeZoneRule::Utc());
        platform::DeviceCalendar::Clock().SetUtcNow(Moment(2026, 12, 26, 12));
    }

    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace rewards_testing

}  // namespace game
