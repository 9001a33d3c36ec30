#pragma once

#include "ads/AdvoraAdsService.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "scenes/GameSetup.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"

#include <gtest/gtest.h>

#include <string>

namespace game::rewards_testing {

inline constexpr double kFrame = 1.0 / 64.0;

// The game's engine with the shipped assets and the scripted ad SDK: the test delivers the rewarded
// video's notifications itself, in any order, twice or never.
class RewardedVideoTest : public ::testing::Test {
  protected:
    RewardedVideoTest() {
        scenes::SetUpGame(engine);
        platform::DeviceCalendar::SetCurrentCulture(platform::Culture::Invariant());
        platform::DeviceCalendar::Clock().SetZone(platform::TimeZoneRule::Utc());
        platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
    }

    void StepFrames(int count) {
        for (int frame = 0; frame < count; ++frame) engine.Step(kFrame);
    }

    // Loads a scene of the build list and lets it start; the ad SDK answers the service's initialisation.
    void LoadScene(const std::string& name) {
        engine.Scenes().LoadScene(name);
        StepFrames(2);
        if (initialized_ || platform::FindObjectOfType<AdvoraAdsService>() == nullptr) return;
        network.ReportInitialized({});
        initialized_ = true;
        StepFrames(1);
    }

    TZ_MainMenuHandler& MainMenu() {
        LoadScene(scenes::kMainMenuScene);
        TZ_MainMenuHandler* handler = TZ_MainMenuHandler::Instance();
        if (handler == nullptr) throw std::runtime_error("no main menu");
        return *handler;
    }

    // The SDK's current rewarded object, answered as loaded: the service has a video ready.
    platform::RewardedAd& LoadVideo() {
        platform::RewardedAd& ad = *network.rewarded();
        ad.ReportLoaded(ad.Info());
        return ad;
    }

    int Shows() const { return static_cast<int>(network.CallsOf(*network.rewarded()).shows.size()); }

    platform::LogCapture log;
    platform::Engine engine{platform::Engine::Options{nullptr, scenes::ShippedAssetFolder()}};
    platform::ScriptedAdNetwork& network = platform::InstallAdSdk<platform::ScriptedAdNetwork>();

  private:
    bool initialized_ = false;
};

}  // namespace game::rewards_testing
