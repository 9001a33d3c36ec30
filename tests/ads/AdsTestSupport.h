#pragma once

#include "ads/AdvoraAdsService.h"
#include "ads/QX_INIT.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {

// A fresh engine with the scripted ad SDK, in-memory analytics and preferences, stepped at 8 frames a
// second (a delta that sums without rounding, so "after 5 s" is exactly frame 40).
class AdsTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.125;

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) engine.Step(kFrame);
    }

    // The service as a scene places it: the fields are set before it wakes.
    QX_INIT& CreateService(bool configured = true, const std::string& name = "Ads") {
        platform::GameObject& object = platform::GameObject::Create(name);
        object.SetActive(false);
        QX_INIT& service = object.AddComponent<QX_INIT>();
        if (configured) {
            service.QX_KEY = "  app-key \n";
            service.INTERSTITIAL_AD_UNIT_ID = "inter-unit";
            service.REWARDED_AD_UNIT_ID = "rewarded-unit";
            service.BANNER_AD_UNIT_ID = " banner-unit";
        }
        object.SetActive(true);
        return service;
    }
    // A configured service whose initialisation succeeded.
    QX_INIT& ReadyService() {
        QX_INIT& service = CreateService();
        network.ReportInitialized({});
        return service;
    }
    void SetRemoveAds(bool removed) { platform::Preferences().SetInt("RemoveAds", removed ? 1 : 0); }

    platform::LogCapture log;
    platform::Engine engine{platform::Engine::Options{}};
    platform::ScriptedAdNetwork& network = platform::InstallAdSdk<platform::ScriptedAdNetwork>();
    platform::Analytics& analytics = platform::InstallAnalytics({});
};

}  // namespace game::testing
