#pragma once

#include "platform/engine/Math.h"

#include <filesystem>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

// The ad-break notice put up before an interstitial of the popup flows.
inline constexpr const char* kAdBreakPopupTemplate = "Ads/AdBreakPopup";

// The game's ad and analytics SDKs: the sandbox ad network of the ad configuration asset, and analytics
// recording its events in the data folder. Tests leave them out and get the quiet stand-ins.
void InstallSandboxSdks(platform::Engine& engine, const std::filesystem::path& dataFolder);

// The ad templates: the ad-break notice, its panel over the screen with a wheel turning on game time;
// it closes itself after 2 s of game time or when the ad displays.
void RegisterAdTemplates(platform::Engine& engine);
// A loading indicator on `panel`: a square that turns on unscaled time, so also while the game is frozen.
platform::GameObject& AddLoadingSpinner(platform::GameObject& panel, platform::Vec2 position);

// The ad service (with the key and ad units of the ad configuration asset), the revenue tracker and
// the return-from-background interstitial with its black cover. All keep themselves across loads; every scene
// holds them, so whichever scene opens first brings them and the copies of later scenes remove themselves.
void AddAdServices();
// The rewarded-video dispatch: the typed requests' managers, kept across loads like the ad services, and
// the scene's own dispatch of the placement-named videos.
void AddRewardedDispatch();
// The scene's general interstitial (the crash screen's, the garage's arrow cadence), with the ad-break
// notice for its popup flows.
void AddInterstitialController();
// The scene's top banner.
void AddTopBanner();
// A medium-rectangle banner at a screen point, with the unit of the ad configuration asset.
void AddMediumRectangleBanner(platform::Vec2 screenPosition);

}  // namespace scenes
