/*
 * Keeps one requested interstitial show as two flags and a placement name, which a flow's event
 * handlers change while its watchdog routine polls them. Begin opens the record, a display event
 * sets displayStarted_ and Clear ends it; the waiting routine reads the flags afresh each frame,
 * so a change ends its current wait early. The routine itself changes nothing, so its caller has
 * to check awaiting() afterwards and call a recovery if the show is still there.
 */
#include "ads/AwaitedInterstitial.h"

#include "ads/AdvoraAdsService.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameClock.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Lower bound in seconds, so a timeout setting of 0 or less still leaves the callback one second
// to arrive.
constexpr float kShortestWait = 1.0f;

double Now() {
    return platform::Time::RealtimeSinceStartupAsDouble();
}

}  // namespace

void AwaitedInterstitial::Begin(std::string placement) {
    awaiting_ = true;
    displayStarted_ = false;
    placement_ = std::move(placement);
}

void AwaitedInterstitial::Clear() {
    awaiting_ = false;
    displayStarted_ = false;
    placement_.clear();
}

bool AwaitedInterstitial::Owns(const platform::AdInfo& adInfo) const {
    if (!awaiting_) return false;
    // An empty placement on either side counts as a match, so an event that carries no name still
    // reaches the awaited show.
    return adInfo.placement.empty() || placement_.empty() || adInfo.placement == placement_;
}

platform::Routine AwaitedInterstitial::WaitForResult(float displayTimeout, float closeTimeout) {
    const double displayDeadline = Now() + std::max(displayTimeout, kShortestWait);
    while (awaiting_ && !displayStarted_ && Now() < displayDeadline) co_await platform::NextFrame{};
    // Covers two outcomes: the show has ended, or the display limit has passed with awaiting_
    // still true.
    if (!awaiting_ || !displayStarted_) co_return;
    // The close limit counts from the display and not from the request: with limits of 12 and 120,
    // a show displayed after 5 s may run until about 125 s.
    const double closeDeadline = Now() + std::max(closeTimeout, kShortestWait);
    while (awaiting_ && Now() < closeDeadline) co_await platform::NextFrame{};
}

void AwaitedInterstitial::RecoverTimedOut(AdvoraAdsService* service) {
    Recover(service, "callback timed out for");
}

void AwaitedInterstitial::RecoverCutOff(AdvoraAdsService* service) {
    Recover(service, "show was cut off before it reported back for");
}

void AwaitedInterstitial::Recover(AdvoraAdsService* service, const char* what) {
    if (!awaiting_) return;
    platform::Log::Warning("Advora interstitial {} '{}'. Recovering the ad instance.", what, placement_);
    // Cleared first: whatever the recovery reports of the old ad no longer belongs to this show.
    Clear();
    if (service) service->RecoverInterstitialAfterTimeout();
}

}  // namespace game
