#pragma once

namespace platform {
class GameObject;
}

namespace scenes {

// The privacy screen on its own canvas, opened by a "PRIVACY" button in the top bar of `menuCanvas`: a
// panel with the consent status, the policy link and the opt-out.
void AddPrivacyScreen(platform::GameObject& menuCanvas);

// The remote per-placement interstitial switches.
void AddRemotePlacementSwitches();

}  // namespace scenes
