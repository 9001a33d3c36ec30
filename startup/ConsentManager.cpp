/*
 * Drives the boot from the consent question to the next scene. A stored answer goes straight to
 * the gate; otherwise a routine asks the hosted configuration, which leads to the dialog or on
 * without one. These paths meet in Arm, which starts the gate or, if there is none, loads the
 * scene itself; LoadNextScene is also the entry for an outside caller. The flags for "applied",
 * "subscribed" and "loaded" keep late or repeated calls from deciding or loading twice.
 */
#include "startup/ConsentManager.h"

#include "game/IAdPrivacy.h"
#include "game/IStartupGate.h"
#include "game/Seam.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "startup/AdConsentFlags.h"

#include <exception>
#include <memory>

namespace game {

namespace {
constexpr int kNextSceneBuildIndex = 1;
constexpr const char* kConsentWindowSetting = "ConsentWindow";
}  // namespace

void ConsentManager::Start() {
    // The gate has to exist before the first Arm, which would otherwise skip the delay and load
    // the scene at once.
    if (Gate() == nullptr && startupGateTemplate) {
        platform::Instantiate(*startupGateTemplate).SetName(kAutoGateName);
    }
    if (StoredAnswer() != StoredConsent::Answer::None) {
        // The ad service started with the stored answer; the hosted services are not needed.
        decided_ = true;
        PrepareSceneLoading();
        Arm(noConsentWindowDelaySeconds);
        return;
    }
    StartRoutine(InitializeRemoteConfigAsync());
}

void ConsentManager::OnDestroy() {
    UnsubscribeRemoteConfig();
}

bool ConsentManager::ConsentPending() const {
    // Going on without a dialog settles the question but stores no answer, so the stored record
    // alone would still read as pending.
    return !decided_ && StoredAnswer() == StoredConsent::Answer::None;
}

StoredConsent::Answer ConsentManager::StoredAnswer() const {
    // Filled on first use. Answer overwrites it, so later calls see the new choice without another
    // read.
    if (!storedAnswer_) storedAnswer_ = StoredConsent::Read();
    return *storedAnswer_;
}

// ---------------------------------------------------------------------------------------------------
// The remote switch

platform::Routine ConsentManager::InitializeRemoteConfigAsync() {
    platform::HostedServices& services = platform::HostedServices::Current();
    const double bound = serviceWaitSeconds;
    std::string failure;
    try {
        // The bound applies to each wait separately: at 10 s, three slow requests can take almost
        // 30 s before the routine moves on.
        co_await services.Initialize().Within(bound);
        if (!services.IsSignedIn()) co_await services.SignInAnonymously().Within(bound);
        // Subscribed before the fetch starts, so a notification raised during it is not missed.
        // The handler captures this, which is why OnDestroy has to unsubscribe.
        fetchSubscription_ = services.fetchCompleted.Subscribe(
            [this](const platform::ConfigFetchResponse& response) { ApplyRemoteConfig(response); });
        remoteConfigSubscribed = true;
        co_await services.FetchConfig(userAttributes, appAttributes).Within(bound);
        // A fetch reported done without its notification still decides, on the getter's default.
        if (!remoteConfigApplied_) ApplyRemoteConfig({});
        co_return;
    } catch (const std::exception& error) {
        // Copied out because the text is needed after the handler, where the exception object is
        // gone.
        failure = error.what();
    }
    // A fetch answering after this point must not decide a second time.
    UnsubscribeRemoteConfig();
    // The notification may have arrived before the wait failed; its decision then stands and the
    // dialog is not opened over it.
    if (remoteConfigApplied_) co_return;
    platform::Log::Warning("{}{}", kUnavailableWarning, failure);
    ShowConsentFallback();
}

void ConsentManager::ApplyRemoteConfig(const platform::ConfigFetchResponse& response) {
    // Only the arrival matters here; the setting is read from the services object, which also lets
    // the routine call this with an empty response.
    static_cast<void>(response);
    UnsubscribeRemoteConfig();
    if (remoteConfigApplied_) return;
    remoteConfigApplied_ = true;
    // With the default of true, a configuration that lacks the setting asks for the dialog.
    if (!platform::HostedServices::Current().GetBool(kConsentWindowSetting, true)) {
        // Nothing is stored: the next launch asks the remote switch again.
        ContinueWithoutDialog();
        return;
    }
    // A switch asking for a dialog the scene does not have goes on as without one.
    ShowConsentFallback();
}

void ConsentManager::ShowConsentFallback() {
    if (ConsentWindow) {
        ConsentWindow->SetActive(true);
    } else {
        ContinueWithoutDialog();
    }
}

void ConsentManager::ContinueWithoutDialog() {
    ReleaseAdStart();
    PrepareSceneLoading();
    Arm(noConsentWindowDelaySeconds);
}

void ConsentManager::UnsubscribeRemoteConfig() {
    // Destruction, a failed wait and an applied configuration all come through here, so a second
    // call has to do nothing.
    if (!remoteConfigSubscribed) return;
    platform::HostedServices::Current().fetchCompleted.Unsubscribe(fetchSubscription_);
    remoteConfigSubscribed = false;
}

// ---------------------------------------------------------------------------------------------------
// The answer

void ConsentManager::SetConsentAccept() {
    Answer(true);
}

void ConsentManager::SetConsentDecline() {
    Answer(false);
}

void ConsentManager::Answer(bool consent) {
    StoredConsent::Store(consent);
    storedAnswer_ = consent ? StoredConsent::Answer::Granted : StoredConsent::Answer::Declined;
    // The flags go in before ReleaseAdStart, so that the SDK starts with this answer and not with
    // the earlier state.
    ApplyAdvoraConsent(consent);
    ReleaseAdStart();
    if (ConsentWindow) ConsentWindow->SetActive(false);
    PrepareSceneLoading();
    Arm(postConsentDelaySeconds);
}

void ConsentManager::ApplyAdvoraConsent(bool hasConsent) {
    AdConsentFlags::Apply(hasConsent);
}

void ConsentManager::ReleaseAdStart() {
    // Set before the service is called, so that a ConsentPending query made during InitializeSdk
    // already gets false.
    decided_ = true;
    if (IAdPrivacy* ads = FindSeam<IAdPrivacy>()) ads->InitializeSdk();
}

// ---------------------------------------------------------------------------------------------------
// Hand-over

IStartupGate* ConsentManager::Gate() {
    return FindSeam<IStartupGate>();
}

void ConsentManager::Arm(float minDelay) {
    if (IStartupGate* gate = Gate()) {
        gate->ArmAndRun(minDelay, maxTotalWaitSeconds);
    } else {
        // Without a gate nothing would ever hand over: go on at once.
        LoadNextScene();
    }
}

void ConsentManager::PrepareSceneLoading() {
    if (LoadingScreen) LoadingScreen->SetActive(true);
}

void ConsentManager::LoadNextScene() {
    // Set before the routine starts, the flag makes a second hand-over a no-op even while the
    // first load is still running.
    if (sceneLoaded) return;
    sceneLoaded = true;
    StartRoutine(LoadNextSceneAsync());
}

platform::Routine ConsentManager::LoadNextSceneAsync() {
    if (LoadingScreen) {
        LoadingScreen->SetActive(true);
        // Keeps the loading screen from going away with the boot scene.
        platform::DontDestroyOnLoad(*LoadingScreen);
    }
    // The next frame and its end let the loading screen be drawn before the load begins.
    co_await platform::NextFrame{};
    co_await platform::WaitForEndOfFrame{};
    platform::SceneManager& scenes = platform::Scenes();
    std::shared_ptr<platform::AsyncLoad> load = sceneNameToLoad.empty()
                                                    ? scenes.LoadSceneAsync(kNextSceneBuildIndex)
                                                    : scenes.LoadSceneAsync(sceneNameToLoad);
    // A name that cannot be loaded falls back to build index 1, so a wrong setting does not stop
    // the boot.
    if (!load) load = scenes.LoadSceneAsync(kNextSceneBuildIndex);  // the unknown name was logged
    if (!load) co_return;
    load->allowSceneActivation = true;
    while (!load->isDone) co_await platform::NextFrame{};
    if (LoadingScreen) platform::Destroy(*LoadingScreen);
}

}  // namespace game
