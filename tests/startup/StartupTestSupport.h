#pragma once

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/services/HostedServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace game::testing {

// Launches of the game on one data folder (removed with the fixture): each launch is a new engine on the
// same preference file, with the scripted ad SDK, and asset files the test writes. Frames of 1/8 s sum
// without rounding.
class StartupTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.125;

    ~StartupTest() override { engine_.reset(); }

    // A new launch; the assets written so far are its assets.
    virtual void Launch() {
        engine_.reset();
        platform::Engine::Options options;
        options.preferences = platform::PreferenceStore::OpenFile(folder_ / "preferences.db");
        options.assetFolder = folder_;
        engine_ = std::make_unique<platform::Engine>(std::move(options));
        network_ = &platform::InstallAdSdk<platform::ScriptedAdNetwork>();
        analytics_ = &platform::InstallAnalytics({{}, folder_ / "RemoteConfig.json"});
    }

    void WriteAsset(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / (name + ".json")) << text;
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) engine_->Step(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    double Now() const { return engine_->Clock().realtimeSinceStartup; }

    // Clicks the active button of that name; false when there is none.
    static bool Click(const std::string& name) {
        platform::GameObject* object = platform::GameObject::Find(name);
        platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
        if (button == nullptr) return false;
        button->Click();
        return true;
    }
    static bool Shown(const std::string& name) { return platform::GameObject::Find(name) != nullptr; }

    static platform::PreferenceStore& Store() { return platform::Preferences(); }
    static platform::HostedServices& Services() { return platform::HostedServices::Current(); }
    platform::ScriptedAdNetwork& network() const { return *network_; }

    platform::LogCapture log;
    test_support::TempFolder temp_;
    const std::filesystem::path& folder_ = temp_.path();
    std::unique_ptr<platform::Engine> engine_;
    platform::ScriptedAdNetwork* network_ = nullptr;
    platform::Analytics* analytics_ = nullptr;
};

}  // namespace game::testing
