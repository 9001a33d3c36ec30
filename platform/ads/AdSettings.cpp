/*
 * Turns the ad configuration asset into an AdSettings value, starting from the struct's defaults
 * and overwriting them field by field. The helpers map answer words and delays to usable values
 * and fall back to the given default when the input makes no sense. A missing asset therefore
 * yields a complete object with empty identifiers.
 */
#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/JsonRead.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

SandboxAnswer ReadAnswer(const nlohmann::json& object, std::string_view key, SandboxAnswer fallback) {
    const std::string text = JsonRead<std::string>(object, key, "", AdSettings::kAssetName);
    // An empty or absent word takes the default without a warning from here. The match is
    // case-sensitive, so "Fill" gets the warning and the default.
    if (text.empty()) return fallback;
    if (text == "fill") return SandboxAnswer::Fill;
    if (text == "fail") return SandboxAnswer::Fail;
    if (text == "silent") return SandboxAnswer::Silent;
    Log::Warning("Asset '{}': '{}' is not one of fill, fail, silent; using the default",
                 AdSettings::kAssetName, key);
    return fallback;
}

double ReadDelay(const nlohmann::json& object, std::string_view key, double fallback) {
    const double seconds = JsonRead<double>(object, key, fallback, AdSettings::kAssetName);
    // A delay of -2 becomes 0, while a value that is not finite takes the fallback: an infinite
    // delay would set a due time the sandbox clock never reaches.
    return std::isfinite(seconds) ? std::max(0.0, seconds) : fallback;
}

}  // namespace

AdSettings AdSettings::Load(AssetLibrary& assets) {
    AdSettings settings;
    const nlohmann::json* asset = assets.LoadData(kAssetName);
    if (asset == nullptr) return settings;  // the asset library has said why; no ads are configured
    settings.appKey = JsonRead<std::string>(*asset, "appKey", "", kAssetName);
    settings.interstitialAdUnitId = JsonRead<std::string>(*asset, "interstitialAdUnitId", "", kAssetName);
    settings.rewardedAdUnitId = JsonRead<std::string>(*asset, "rewardedAdUnitId", "", kAssetName);
    settings.bannerAdUnitId = JsonRead<std::string>(*asset, "bannerAdUnitId", "", kAssetName);
    settings.mrecAdUnitId = JsonRead<std::string>(*asset, "mrecAdUnitId", "", kAssetName);

    const auto sandbox = asset->find("sandbox");
    if (sandbox != asset->end() && sandbox->is_object()) {
        Sandbox& behaviour = settings.sandbox;
        // Passing the current value as the fallback leaves the struct's initialisers as the one
        // place for defaults: without loadDelaySeconds in the asset, it stays 1.0.
        behaviour.initDelaySeconds = ReadDelay(*sandbox, "initDelaySeconds", behaviour.initDelaySeconds);
        behaviour.loadDelaySeconds = ReadDelay(*sandbox, "loadDelaySeconds", behaviour.loadDelaySeconds);
        behaviour.showSeconds = ReadDelay(*sandbox, "showSeconds", behaviour.showSeconds);
        behaviour.init = ReadAnswer(*sandbox, "init", behaviour.init);
        behaviour.load = ReadAnswer(*sandbox, "load", behaviour.load);
        behaviour.show = ReadAnswer(*sandbox, "show", behaviour.show);
    }
    return settings;
}

}  // namespace platform
