#pragma once

namespace scenes {

// The privacy screen on its own canvas: a "PRIVACY" button under the options button opens a panel with the
// consent status, the policy link and the opt-out.
void AddPrivacyScreen();

// The remote per-placement interstitial switches.
void AddRemotePlacementSwitches();

}  // namespace scenes
