#include "app/GameBounds.h"

#include "ads/AdBreakPopup.h"
#include "ads/AppOpenReturnAdsManager.h"
#include "ads/AppStartInterstitial.h"
#include "ads/InterstitialController.h"
#include "ads/QX_INIT.h"
#include "ads/SafeInterstitialFlow.h"
#include "game/TZ_UICountAnimation.h"
#include "platform/engine/World.h"
#include "platform/ui/ScreenFade.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/DailyRewardCarousel.h"
#include "startup/ConsentManager.h"

#include <algorithm>

namespace app::bounds {

namespace {

// Added to every stage: the frames of its loads and hand-overs, and the grace that some waits take past
// their bounds (a screen fade that never reports its end, the last tick of a countdown).
constexpr StageBudget kMargin{2.0, 1.0, 30};

// A watchdog counts at least one second.
double Watchdog(float seconds) {
    return std::max(1.0, static_cast<double>(seconds));
}

// A staged interstitial's whole flow: the fades and swings on the unscaled clock, the pauses on the game
// clock, the ad at its display and close watchdogs.
StageBudget StagedInterstitial(const game::SafeInterstitialFlow& flow) {
    const double screenFade = flow.screenFade ? 2.0 * flow.screenFade->duration() : 0.0;
    return {2.0 * flow.uiFadeDuration + screenFade + flow.camShowcaseDuration + flow.camReturnDuration +
                Watchdog(flow.displayCallbackTimeout) + Watchdog(flow.closeCallbackTimeout),
            flow.settleDelay + flow.preAdDelayRange.y + flow.postAdDelay, 0};
}

// An interstitial of the scene's general controller, up to its display and close watchdogs.
StageBudget GeneralInterstitial() {
    const auto* controller = platform::FindObjectOfType<game::InterstitialController>();
    if (controller == nullptr) return {};
    return {Watchdog(controller->displayCallbackTimeout) + Watchdog(controller->closeCallbackTimeout), 0.0,
            0};
}

}  // namespace

StageBudget Boot() {
    StageBudget longest = kMargin;
    const auto* consent = platform::FindObjectOfType<game::ConsentManager>();
    if (consent == nullptr) return longest;
    // Each of the three hosted-services waits (initialisation, sign-in, fetch), then the start-up gate's
    // cap on the wait for an ad.
    longest.realSeconds += 3.0 * consent->serviceWaitSeconds + consent->maxTotalWaitSeconds;
    // The start-up ad up to its display and close watchdogs, as the gate the boot uses has them: the
    // live one, or the one the consent manager is about to make.
    const game::AppStartInterstitial* gate = game::AppStartInterstitial::Instance();
    if (gate == nullptr && consent->startupGateTemplate)
        gate = consent->startupGateTemplate->GetComponent<game::AppStartInterstitial>();
    if (gate != nullptr)
        longest.realSeconds +=
            Watchdog(gate->maxAdShowSeconds) + game::AppStartInterstitial::DisplayedAdFailsafeSeconds;
    return longest;
}

StageBudget MenuAway() {
    // The popup flow's ad-break notice closes after its own time, the ad at its watchdogs.
    StageBudget longest =
        kMargin + GeneralInterstitial() + StageBudget{0.0, game::AdBreakPopup::kCloseDelay, 0};
    for (const game::SafeInterstitialFlow* flow : platform::FindObjectsOfType<game::SafeInterstitialFlow>())
        longest = longest + StagedInterstitial(*flow);
    return longest;
}

StageBudget SkipCountdown() {
    const auto* carousel = platform::FindObjectOfType<game::DailyRewardCarousel>();
    const float delay = carousel != nullptr ? carousel->skipDelay : 0.0f;
    return kMargin + StageBudget{0.0, std::max(delay, game::DailyRewardCarousel::kLockedSkipDelay), 0};
}

StageBudget RewardedVideo() {
    const game::QX_INIT* ads = game::AdvoraAdsService::Instance();
    if (ads == nullptr) return kMargin;
    return kMargin + StageBudget{Watchdog(ads->rewardedDisplayTimeoutSeconds) +
                                     Watchdog(ads->rewardedCloseTimeoutSeconds),
                                 0.0, 0};
}

StageBudget Run(const RunOptions& options, const std::optional<platform::BackgroundTrip>& trip) {
    StageBudget longest =
        kMargin + StageBudget{0.0, game::TZ_GamePlayHandler::kCountdownSeconds + options.maxSeconds, 0};
    const game::AppOpenReturnAdsManager* returnAds = game::AppOpenReturnAdsManager::Instance();
    if (trip && returnAds != nullptr) {
        // Away, then the return ad: the guard after the resume, the overlay's lead, its watchdogs, the
        // cover's hide.
        longest.realSeconds +=
            trip->awaySeconds + returnAds->minResumeGuardSeconds + returnAds->overlayLeadSeconds +
            game::AppOpenReturnAdsManager::kDisplayTimeoutSeconds +
            game::AppOpenReturnAdsManager::kCloseTimeoutSeconds + returnAds->hideDelayAfterResume;
    }
    return longest;
}

StageBudget Finish() {
    // The finish and the results wait their delays while the crash interstitial is up.
    return kMargin + GeneralInterstitial() +
           StageBudget{
               std::max(game::CrashedController::kFinishDelay, game::TZ_UIGameOverPanel::kResultsDelay), 0.0,
               0};
}

StageBudget CountUp(int amount) {
    // The slides in are over within the margin; the count runs on the unscaled clock.
    return kMargin +
           StageBudget{std::max(0, amount) / static_cast<double>(game::TZ_UICountAnimation::kSpeed), 0.0, 0};
}

StageBudget SceneLoad() {
    return kMargin;
}

}  // namespace app::bounds
