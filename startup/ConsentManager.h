#pragma once

#include "game/IConsentPrompt.h"
#include "game/ISceneHandoff.h"
#include "game/StoredConsent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/services/HostedServices.h"

#include <optional>
#include <string>

namespace game {

class IStartupGate;

// The boot scene's driver. It makes sure the start-up interstitial gate exists, decides whether the
// consent dialog is shown (no stored answer, and the hosted configuration's "ConsentWindow" asks for
// it or cannot be reached), stores the answer and hands it to the ad SDK, arms the gate, and, when the
// gate hands over, loads the next scene behind the loading screen.
//
// Each wait on the hosted services (initialisation, sign-in, fetch) is bounded by serviceWaitSeconds of
// real time; one that fails or runs out falls back to the dialog. Without a dialog in the scene the boot
// goes on as if none was asked for. While the question is open the ad SDK waits to start, so it starts
// with the answer as its privacy flags.
class ConsentManager : public platform::Behaviour, public ISceneHandoff, public IConsentPrompt {
  public:
    static constexpr const char* ConsentKey = "ConsentDisplayed";
    static constexpr const char* kAutoGateName = "AppStartInterstitial_Auto";
    static constexpr const char* kUnavailableWarning =
        "Remote Config is unavailable; using the local consent fallback. ";

    void Start() override;
    void OnDestroy() override;

    // The dialog's buttons.
    void SetConsentAccept();
    void SetConsentDecline();

    // Loads the next scene; only the first call counts.
    void LoadNextScene() override;

    bool ConsentPending() const override;

    // UI.
    platform::Ref<platform::GameObject> ConsentWindow;
    platform::Ref<platform::GameObject> LoadingScreen;
    // Scene: empty loads build index 1.
    std::string sceneNameToLoad;
    // Delays handed to the start-up gate.
    float noConsentWindowDelaySeconds = 5.0f;
    float postConsentDelaySeconds = 3.0f;
    float maxTotalWaitSeconds = 8.0f;
    // The longest wait on each hosted-services request, in real seconds.
    float serviceWaitSeconds = 10.0f;
    // Copied when no start-up gate exists yet.
    platform::Ref<platform::GameObject> startupGateTemplate;

  private:
    platform::Routine InitializeRemoteConfigAsync();
    void ApplyRemoteConfig(const platform::ConfigFetchResponse& response);
    void ShowConsentFallback();
    // The question is settled without an answer: the loading screen, the gate armed with the
    // no-dialog delay, and the ad SDK started with the stored flags.
    void ContinueWithoutDialog();
    void Answer(bool consent);
    void ReleaseAdStart();
    void Arm(float minDelay);
    void PrepareSceneLoading();
    platform::Routine LoadNextSceneAsync();
    void UnsubscribeRemoteConfig();
    StoredConsent::Answer StoredAnswer() const;
    static void ApplyAdvoraConsent(bool hasConsent);
    static IStartupGate* Gate();

    bool sceneLoaded = false;
    bool remoteConfigSubscribed = false;
    bool remoteConfigApplied_ = false;
    bool decided_ = false;  // the question is settled: the ad SDK may start
    mutable std::optional<StoredConsent::Answer> storedAnswer_;  // read once: a bad record warns once
    platform::SubscriptionId fetchSubscription_ = 0;
    platform::UserAttributes userAttributes;
    platform::AppAttributes appAttributes;
};

}  // namespace game
