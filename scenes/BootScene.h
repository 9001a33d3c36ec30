#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// The name of the boot scene in the build list (index 0), and of the start-up gate's template.
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kStartupGateTemplate = "Ads/AppStartInterstitial";

// The template the boot copies when no start-up interstitial gate exists yet.
void RegisterBootTemplates(platform::Engine& engine);

// The boot scene: the ad services, the consent manager with its dialog (hidden until asked) and the
// loading screen "LoadingScreen_Persistent" with its spinner (hidden until the gate is armed).
void BuildBootScene();

}  // namespace scenes
