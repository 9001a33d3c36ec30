#pragma once

#include <string>
#include <string_view>

namespace platform {

class AssetLibrary;

enum class SandboxAnswer {
    Fill,    // the request succeeds
    Fail,    // it fails with an error
    Silent,  // it is never answered
};

// The ad configuration asset: the application key and ad-unit identifiers the game hands to the SDK,
// and how the sandbox network behaves. The sandbox knows the same key and units, so a mismatch fails
// there as it would on a real network.
struct AdSettings {
    static constexpr std::string_view kAssetName = "AdSettings";

    std::string appKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;

    struct Sandbox {
        double initDelaySeconds = 0.5;  // real time until the initialisation is answered
        double loadDelaySeconds = 1.0;  // real time until a load is answered
        double showSeconds = 3.0;       // real time a full-screen ad stays up before it closes
        SandboxAnswer init = SandboxAnswer::Fill;
        SandboxAnswer load = SandboxAnswer::Fill;
        SandboxAnswer show = SandboxAnswer::Fill;
    } sandbox;

    // Reads the asset; a missing asset or field leaves its default (empty identifiers switch ads off)
    // with a warning, a negative delay counts as 0.
    static AdSettings Load(AssetLibrary& assets);
};

}  // namespace platform
