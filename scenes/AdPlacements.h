#pragma once

#include "platform/engine/Math.h"

#include <filesystem>

namespace platform {
class Engine;
}

namespace scenes {

// The game's ad and analytics SDKs: the sandbox ad network of the ad configuration asset, and analytics
// recording its events in the data folder. Tests leave them out and get the quiet stand-ins.
void InstallSandboxSdks(platform::Engine& engine, const std::filesystem::path& dataFolder);

// The ad service (with the key and ad units of the ad configuration asset), the revenue tracker and
// the return-from-background interstitial with its black cover. All keep themselves across loads; every scene
// holds them, so whichever scene opens first brings them and the copies of later scenes remove themselves.
void AddAdServices();
// The rewarded-video dispatch: the typed requests' managers, kept across loads like the ad services, and
// the scene's own dispatch of the placement-named videos.
void AddRewardedDispatch();
// The scene's general interstitial (the crash screen's, the garage's arrow cadence).
void AddInterstitialController();
// The scene's top banner.
void AddTopBanner();
// A medium-rectangle banner at a screen point, with the unit of the ad configuration asset.
void AddMediumRectangleBanner(platform::Vec2 screenPosition);

}  // namespace scenes
