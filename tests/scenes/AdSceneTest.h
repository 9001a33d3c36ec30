#pragma once

#include "ads/AdvoraAdsService.h"
#include "ads/QX_INIT.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/MainMenuScene.h"

#include "tests/support/ScenarioTest.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scenes::ad_testing {

using test_support::kFrame;
using test_support::kFramesPerSecond;

// The game's scenes over the scripted ad SDK: the test opens the scenes of the build list as the
// player reaches them, taps their buttons where a pointer lands, and delivers every report of the ad
// network itself, in any order, late, twice or never.
class AdSceneTest : public test_support::ScenarioTest {
  protected:
    // Opens a scene of the build list and lets it start; the SDK answers the first initialisation.
    void Open(const std::string& scene) {
        engine.Scenes().LoadScene(scene);
        StepFrames(2);
        if (answerInitialization && !network.initializations().empty() && !initialized_) {
            network.ReportInitialized({});
            initialized_ = true;
            StepFrames(1);
        }
    }

    // Opens the main menu and, when the day's reward popup comes first, closes it.
    void OpenMainMenu() {
        Open(kMainMenuScene);
        CloseDailyReward();
    }
    // The day's reward popup, when it shows, is closed with its skip button once that is usable.
    void CloseDailyReward() {
        if (!Shown("SkipButton")) return;
        const auto* skip = platform::GameObject::Find("SkipButton")->GetComponent<platform::Button>();
        ASSERT_TRUE(StepUntil([skip] { return skip->IsInteractable(); }, 6.0)) << "the popup's skip button";
        Tap("SkipButton");
    }

    void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
    // Steps until `done` holds, at most `seconds`; whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond) && !done(); ++frame)
            StepFrames(1);
        return done();
    }
    double RealTime() const { return engine.Clock().realtimeSinceStartup; }
    double GameTime() const { return engine.Clock().gameTime; }

    // Presses the active object named `name` where a pointer lands on its middle; fails when something
    // else lies on top there.
    void Tap(const std::string& name) {
        platform::GameObject* target = platform::GameObject::Find(name);
        ASSERT_NE(target, nullptr) << name << " is not on the screen";
        const platform::RectTransform* rect = target->GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        const platform::Vec2 at = rect->ShownPoint({0.5f, 0.5f});
        platform::EventSystem& events = platform::EventSystem::Current();
        const platform::Graphic* hit = events.Raycast(at);
        ASSERT_NE(hit, nullptr) << "nothing takes a press on " << name;
        bool onTarget = false;
        for (const platform::Transform* up = &hit->transform(); up != nullptr; up = up->parent())
            onTarget |= &up->gameObject() == target;
        ASSERT_TRUE(onTarget) << hit->gameObject().name() << " lies on top of " << name;
        events.Click(at);
        StepFrames(1);
    }
    static bool Shown(const std::string& name) { return platform::GameObject::Find(name) != nullptr; }

    // The race's player crashes hard into traffic, as a collision reports it.
    void CrashThePlayer() {
        game::TZ_GamePlayHandler* session = scenario.session();
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->player);
        session->CrashedPlayer(*session->player, {1200, 40, 150, 90});
    }

    game::AdvoraAdsService& Service() {
        game::AdvoraAdsService* service = game::AdvoraAdsService::Instance();
        if (service == nullptr) throw std::runtime_error("no ad service");
        return *service;
    }

    // The top banner's SDK object (the medium rectangle is another), or null before there is one.
    platform::BannerAd* TopBanner() const {
        for (const auto& banner : network.banners()) {
            if (banner->configuration().size == platform::BannerSize::Adaptive) return banner.get();
        }
        return nullptr;
    }

    // The SDK's interstitial object of now (a timed-out one is replaced) and what the game asked of it.
    platform::InterstitialAd& Interstitial() { return *network.interstitial(); }
    const std::vector<std::string>& InterstitialShows() { return network.CallsOf(Interstitial()).shows; }
    void LoadInterstitial() { Interstitial().ReportLoaded(Interstitial().Info()); }
    void InterstitialDisplayed(const std::string& placement) {
        Interstitial().ReportDisplayed(Interstitial().Info(placement));
    }
    void InterstitialClosed(const std::string& placement) {
        Interstitial().ReportClosed(Interstitial().Info(placement));
    }

    // Analytics keeps its event log in a data folder of the test's own, as the game keeps it in its own.
    std::filesystem::path EventLog() const { return dataFolder.path() / "analytics.jsonl"; }

    platform::ScriptedAdNetwork& network = platform::InstallAdSdk<platform::ScriptedAdNetwork>();
    test_support::TempFolder dataFolder;
    platform::Analytics& analytics = platform::InstallAnalytics({EventLog(), {}});
    bool answerInitialization = true;

  private:
    bool initialized_ = false;
};

}  // namespace scenes::ad_testing
