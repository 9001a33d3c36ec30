/*
 * Turns a player's death into the results screen and pays out the 3x offer. The death event starts
 * a delayed routine that fills the labels and works out money3x and money2x; both are still zero
 * on a fresh panel until then. GrantReward relies on those amounts, so it refuses to pay before
 * the routine has reached them. Showing the video and paying for it are separate calls:
 * ShowRewardedAd only asks for the video, and GrantReward moves the money.
 */
#include "race/TZ_UIGameOverPanel.h"

#include "game/IResultsTimer.h"
#include "game/IRewardedVideo.h"
#include "game/Seam.h"
#include "game/TZ_API.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/engine/World.h"
#include "race/SceneTargets.h"
#include "race/TZ_PlayerHandler.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

using scene_targets::SetActive;
using scene_targets::SetText;

std::string Fixed(double value, const char* format) {
    return platform::DeviceCalendar::CurrentCulture().Format(value, format);
}

std::string Plain(std::int64_t value) {
    return platform::DeviceCalendar::CurrentCulture().FormatInteger(value);
}

}  // namespace

// The handler captures this panel, so each enable must be paired with the unsubscribe in
// OnDisable.
void TZ_UIGameOverPanel::OnEnable() {
    diedSubscription_ = TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [this](const TZ_PlayerHandler& player, const TZ_GamePlayHandler::Money& money) {
            OnPlayerDied(player, money);
        });
}

void TZ_UIGameOverPanel::OnDisable() {
    TZ_GamePlayHandler::OnPlayerDied().Unsubscribe(diedSubscription_);
}

void TZ_UIGameOverPanel::OnPlayerDied(const TZ_PlayerHandler& player,
                                      const TZ_GamePlayHandler::Money& money) {
    // The totals and the money are passed by value because the routine resumes later; by then the
    // references of the event may no longer hold the numbers of the death.
    StartRoutine(ShowResults({player.score, player.distance, player.nearMisses, player.highSpeedTotal,
                              player.opposideDirectionTotal},
                             money));
    // The countdown starts at the death itself and does not wait for the delay in ShowResults.
    if (IResultsTimer* timer = SeamOf<IResultsTimer>(TimerTo3X)) {
        timer->StartTimerSignal();
    } else {
        platform::Log::Warning("TZ_UIGameOverPanel: no 3x timer to start");
    }
}

platform::Routine TZ_UIGameOverPanel::ShowResults(RunTotals totals, TZ_GamePlayHandler::Money money) {
    // Real time: the game is frozen after the crash.
    co_await platform::WaitForSecondsRealtime{kResultsDelay};
    SetActive(content, true);

    const std::int64_t earnings = TotalOf(money);
    // Floored before formatting, so a score of 1234.7 shows 1234 however the format rounds.
    SetText(totalScore, Fixed(std::floor(totals.score), "F0"));
    SetText(totalDistance, Fixed(totals.distance, "F2"));
    SetText(totalNearMiss, Fixed(totals.nearMisses, "F0"));
    SetText(totalOverspeed, Fixed(totals.highSpeedTotal, "F1"));
    SetText(totalOppositeDirection, Fixed(totals.oppositeDirectionTotal, "F1"));
    SetText(totalDistanceMoney, Fixed(money[0], "F0"));
    SetText(totalNearMissMoney, Fixed(money[1], "F0"));
    SetText(totalOverspeedMoney, Fixed(money[2], "F0"));
    SetText(totalOppositeDirectionMoney, Fixed(money[3], "F0"));
    SetText(totalMoney, Plain(earnings));
    SetText(totalEarningsText, Plain(earnings));
    // Multiples of large earnings saturate instead of overflowing the stored amounts.
    money3x = platform::Saturate<int>(3 * earnings);
    // Earnings of 500 give money3x 1500, the amount shown, and money2x 1000, the amount
    // GrantReward adds.
    money2x = platform::Saturate<int>(2 * earnings);
    SetText(totalMoney3x1, Plain(money3x));
    SetText(totalMoney3x2, Plain(money3x));
    SetActive(restartButton, true);
}

void TZ_UIGameOverPanel::Update() {
    // Repeated each frame because ShowResults switches the button on at a later moment.
    if (testDriveActive_.Get()) SetActive(restartButton, false);
}

void TZ_UIGameOverPanel::ShowRewardedAd() {
    IRewardedVideo* ads = FindSeam<IRewardedVideo>();
    if (ads != nullptr && ads->ShowRewarded(kRewardedPlacement)) return;
    // The offer stays and may be pressed again once a video has loaded.
    platform::Log::Warning("Advora rewarded ad is not ready for placement '{}'.", kRewardedPlacement);
    // Asks for a video now, so that a later press can find one ready.
    if (ads != nullptr) ads->LoadRewarded();
}

void TZ_UIGameOverPanel::GrantReward() {
    // Before the results routine has worked out the amounts there is nothing to pay, and a grant that
    // pays nothing must not use up the run's one.
    if (money2x <= 0) {
        platform::Log::Warning("TZ_UIGameOverPanel: nothing to triple (yet); the 3x reward pays nothing");
        return;
    }
    if (rewardGranted_) {
        platform::Log::Warning("TZ_UIGameOverPanel: the 3x reward of this run was already paid");
        return;
    }
    // Set before paying, so that a second call finds the reward taken.
    rewardGranted_ = true;
    TZ_API::AddCurrency(money2x);
    SetActive(Reward3X, false);
    SetActive(Reward3X_2, false);
    SetActive(SkipBtn, false);
    // The labels show the whole tripled sum, although only money2x was added just above.
    const std::string tripled = Plain(money3x);
    SetText(subTotalMoney, tripled);
    SetText(totalMoney, tripled);
    platform::Log::Info("{}", tripled);
    SetActive(NEW3XOFFER, false);
    SetActive(NEWRESULTS, true);
}

}  // namespace game
