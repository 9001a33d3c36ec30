/*
 * Runs the reward ladder on three stored values: the day index, the moment of the last claim and
 * the opened flag. Start loads them, decides whether the popup opens, and only then wires the
 * buttons, the timer and the skip countdown. ClaimReward, for the live popup, and ClaimStored,
 * which needs no instance, take the same path: check the date, Pay the current entry, then let
 * StoreClaim write the next index and save. The members currentIndex and lastClaimed mirror the
 * stored values, so ClaimReward updates them along with the store.
 */
#include "rewards/DailyRewardCarousel.h"

#include "game/StoredValues.h"
#include "game/TZ_API.h"
#include "game/TestDriveDictWrapper.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/engine/World.h"
#include "rewards/AdManager.h"
#include "rewards/DailyClaimRule.h"
#include "rewards/RewardRevealAnimator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

using platform::DeviceCalendar;

struct OpenedOnceTag {};

// Rarity labels are ASCII words; the device's locale must not change them.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowButton(const platform::Ref<platform::Button>& button, bool shown, bool interactable) {
    if (!button) return;
    button->gameObject().SetActive(shown);
    button->SetInteractable(interactable);
}

}  // namespace

DailyRewardCarousel::DailyRewardCarousel() {
    // The string must equal the one passed to InvokeRepeating in Start, which names the method by
    // text.
    RegisterMethod("UpdateTimer", &DailyRewardCarousel::UpdateTimer);
}

bool& DailyRewardCarousel::OpenedOnceThisSession() {
    return platform::EngineStatic<bool, OpenedOnceTag>();
}

void DailyRewardCarousel::Start() {
    if (rewards.empty()) {
        platform::Log::Error("DailyRewardCarousel: the reward ladder is empty; the popup stays closed");
        HidePopup();
        return;
    }
    // Loaded also when the popup stays closed: a rewarded video may still claim through this carousel,
    // and must see today's claim.
    LoadProgress();
    // Once claimed, the popup stays closed for the rest of that local day, however often the game starts.
    if (OpenedOnceThisSession() || ClaimedToday()) {
        HidePopup();
        return;
    }
    // Set only past the early returns. A start on an already claimed day leaves the flag false, so
    // the popup can still open later in the same session once the date has changed.
    OpenedOnceThisSession() = true;
    UpdateUI();

    listeners_.Add(claimButton, [this] { ClaimReward(false); });
    // Only asks for the video. Progress stays untouched until a payment leads to a full claim, so
    // an abandoned video costs the player nothing.
    listeners_.Add(claimDoubleButton, [] {
        if (AdManager* ads = AdManager::Instance())
            ads->ShowRewardedAd(RewardType::ClaimDailyReward, AdPlacement::ClaimDailyReward);
    });
    listeners_.Add(rewardDetailsContinueButton, [this] { Show(rewardDetailsUI, false); });
    listeners_.Add(skipButton, [this] { HidePopup(); });
    InvokeRepeating("UpdateTimer", 0.0f, 1.0f);
    skipRoutine = StartRoutine(SkipCountdown(Claimable() ? skipDelay : kLockedSkipDelay));
}

void DailyRewardCarousel::OnDestroy() {
    listeners_.RemoveAll();
}

bool DailyRewardCarousel::Claimable() const {
    return DailyClaimRule::Claimable(lastClaimed, DeviceCalendar::Clock().Now());
}

// Needs both the flag and a claim dated today. StoreClaim sets the flag and nothing here clears
// it, so after the first claim the date alone decides. With the flag unset but a moment dated
// today the result is false, and the popup opens locked, with the shorter skip delay.
bool DailyRewardCarousel::ClaimedToday() const {
    return StoredValues::Flag(kOpenedKey, false) && !Claimable();
}

void DailyRewardCarousel::HidePopup() {
    Show(rewardUI, false);
}

void DailyRewardCarousel::LoadProgress() {
    const Progress progress = ReadProgress(rewards.size());
    currentIndex = progress.index;
    lastClaimed = progress.lastClaimed;
}

DailyRewardCarousel::Progress DailyRewardCarousel::ReadProgress(std::size_t days) {
    platform::PreferenceStore& store = platform::Preferences();
    Progress progress;
    const int stored = store.GetInt(kIndexKey, 0);
    // For a ladder of 7 days lastDay is 6, so a stored 9 becomes 6 and a stored -2 becomes 0. An
    // empty ladder gives 0 instead of -1, which keeps the bounds of clamp in order. The corrected
    // index is not written back here; the next claim replaces it.
    const int lastDay = std::max(static_cast<int>(days) - 1, 0);
    progress.index = std::clamp(stored, 0, lastDay);
    if (progress.index != stored) {
        platform::Log::Warning(
            "DailyRewardCarousel: stored day index {} is outside the ladder of {} days; using {}", stored,
            days, progress.index);
    }

    // Without a stored moment lastClaimed stays at MinValue, whose date is never today's, so a new
    // player can claim.
    if (!store.HasKey(kTimeKey)) return progress;
    const std::string text = store.GetString(kTimeKey, "");
    if (const auto moment = DailyClaimRule::ReadClaimMoment(text, DeviceCalendar::CurrentCulture())) {
        progress.lastClaimed = *moment;
    } else {
        // Rewritten so that the next start reads it without a warning; the next claim replaces it.
        platform::Log::Warning(
            "DailyRewardCarousel: the stored claim moment \"{}\" reads as no date; the "
            "reward counts as claimable",
            text);
        store.SetString(kTimeKey, platform::Culture::Invariant().FormatDateTime(progress.lastClaimed));
    }
    const platform::DateTime today = DeviceCalendar::Clock().Now().Date();
    // Only warns and keeps the value, because Claimable tests for a different date, not an earlier
    // one: a claim dated the 10th is claimable while the clock shows the 9th.
    if (progress.lastClaimed.Date() > today) {
        platform::Log::Warning(
            "DailyRewardCarousel: the last claim \"{}\" is dated after today; the reward "
            "counts as claimable",
            text);
    }
    return progress;
}

// Also opens the popup, since it shows rewardUI before filling it. Expects currentIndex inside the
// ladder, which the clamp in ReadProgress and the cap in ClaimReward ensure.
void DailyRewardCarousel::UpdateUI() {
    if (rewards.empty()) return;
    Show(rewardUI, true);
    const bool claimable = Claimable();
    const RewardData& entry = rewards.at(static_cast<std::size_t>(currentIndex));
    ShowButton(claimButton, claimable, claimable);
    ShowButton(claimDoubleButton, claimable && VideoGives(entry), claimable);
    UpdateTimer();

    // The side cards wrap around; the ladder itself stops at its last day.
    const int count = static_cast<int>(rewards.size());
    // Adding count keeps the left operand from going negative. With 7 days and index 0, previous
    // is (0 + 7 - 1) % 7 = 6; at index 6, next is 0. A ladder of one entry shows the same card in
    // all three places. The day labels below add 1 because indices start at 0.
    const int previous = (currentIndex + count - 1) % count;
    const int next = (currentIndex + 1) % count;
    ShowCard(currentIndex, centerIcon, centerRarityText, centerRarityBanner);
    SetText(centerText, CardText(entry));
    ShowCard(previous, prevIcon, prevRarityText, prevRarityBanner);
    ShowCard(next, nextIcon, nextRarityText, nextRarityBanner);
    SetText(prevDayText, std::to_string(previous + 1));
    SetText(centerDayText, std::to_string(currentIndex + 1));
    SetText(nextDayText, std::to_string(next + 1));
}

void DailyRewardCarousel::ShowCard(int index, const platform::Ref<platform::Image>& icon,
                                   const platform::Ref<platform::Text>& rarityText,
                                   const platform::Ref<platform::Image>& rarityBanner) const {
    const RewardData& entry = rewards.at(static_cast<std::size_t>(index));
    if (icon) icon->SetSpriteName(entry.icon);
    SetText(rarityText, Upper(entry.rarity));
    if (rarityBanner) rarityBanner->SetColor(entry.rarityColor);
}

std::string DailyRewardCarousel::CardText(const RewardData& entry) {
    switch (entry.rewardKind) {
        case RewardKind::Currency:
            return std::to_string(entry.rewardAmount);
        case RewardKind::Car:
            return std::to_string(entry.rewardAmount) + " CAR";
        case RewardKind::NitroCharge:
            return std::to_string(entry.rewardAmount) + "x NITRO";
        case RewardKind::XPBoost:
            return "XP BOOST";
    }
    // A kind that matches no case gets an empty text.
    return {};
}

// Worded for the panel after a full claim: a Currency entry of 2000 reads "2000 COINS" here but
// "2000" on the card, and a Car entry leaves out its amount.
std::string DailyRewardCarousel::DetailsText(const RewardData& entry) {
    switch (entry.rewardKind) {
        case RewardKind::Currency:
            return std::to_string(entry.rewardAmount) + " COINS";
        case RewardKind::Car:
            return "CAR UNLOCKED!";
        case RewardKind::NitroCharge:
            return std::to_string(entry.rewardAmount) + "x NITRO";
        case RewardKind::XPBoost:
            return "XP BOOST 3H";
    }
    return {};
}

// Works from the clock on each call instead of counting down, so a late or missed tick leaves no
// error behind, and the text turns to ready by itself after midnight.
void DailyRewardCarousel::UpdateTimer() {
    if (!timerText) return;
    if (Claimable()) {
        timerText->SetText("REWARD READY!");
        return;
    }
    timerText->SetText(
        DailyClaimRule::CountdownText(DailyClaimRule::UntilClaimable(lastClaimed, DeviceCalendar::Clock())));
}

// Shows the remaining time rounded up: a delay of 2.5 gives SKIP 3, SKIP 2, SKIP 1 with a
// one-second wait after each. A delay of zero or less enables the button at once.
platform::Routine DailyRewardCarousel::SkipCountdown(float delay) {
    if (skipButton) skipButton->SetInteractable(false);
    for (float remaining = delay; remaining > 0.0f; remaining -= 1.0f) {
        SetText(skipText, fmt::format("SKIP {}", static_cast<int>(std::ceil(remaining))));
        co_await platform::WaitForSeconds{1.0};
    }
    EndSkipCountdown();
}

// Shared by the countdown's normal end and by ClaimReward, which stops the routine midway; without
// this call the button would stay disabled.
void DailyRewardCarousel::EndSkipCountdown() {
    SetText(skipText, "SKIP");
    if (skipButton) skipButton->SetInteractable(true);
}

bool DailyRewardCarousel::VideoGives(const RewardData& entry) {
    // A video pays only what the card can show: coins, or a car that is not yet the player's for good.
    // The ladder stays on its car day, which a car already owned would go on offering for nothing.
    if (entry.rewardKind == RewardKind::Currency) return true;
    // An index of -1 means the entry has no car, and is ruled out before either lookup uses it. An
    // owned car still qualifies while LendsStored holds for it.
    return entry.rewardKind == RewardKind::Car && entry.carIndex != -1 &&
           (!TZ_API::OwnedVehicle(entry.carIndex) || TestDriveDictWrapper::LendsStored(entry.carIndex));
}

void DailyRewardCarousel::ClaimReward(bool fullReward) {
    // Checked at the moment of the claim, whatever the buttons show, so after one claim today a
    // second press or a late video pays nothing here.
    if (rewards.empty() || !Claimable()) return;
    // The entry of the day being claimed is fetched before currentIndex moves on, because the
    // details panel below still shows it.
    const RewardData entry = rewards.at(static_cast<std::size_t>(currentIndex));
    Pay(entry, fullReward);
    if (claimSound) claimSound->Play();
    // Stops at the last entry: in a ladder of 7, index 5 moves to 6 and 6 stays 6, so that day
    // repeats.
    currentIndex = std::min(currentIndex + 1, static_cast<int>(rewards.size()) - 1);
    lastClaimed = StoreClaim(currentIndex);

    if (claimButton) claimButton->gameObject().SetActive(false);
    if (skipRoutine) {
        StopRoutine(skipRoutine);
        EndSkipCountdown();
    }
    // A plain claim skips this panel, since it paid coins and not the entry the panel would show.
    if (fullReward) {
        if (rewardDetailsIcon) rewardDetailsIcon->SetSpriteName(entry.icon);
        SetText(rewardDetailsRarityText, Upper(entry.rarity));
        if (rewardDetailsRarityBanner) rewardDetailsRarityBanner->SetColor(entry.rarityColor);
        SetText(rewardDetailsText, DetailsText(entry));
        Show(rewardDetailsUI, true);
        if (rewardRevealAnimator) rewardRevealAnimator->Play();
    }
    HidePopup();
}

bool DailyRewardCarousel::ClaimStored(const std::vector<RewardData>& ladder) {
    // Must precede the lookup below: for an empty ladder ReadProgress returns index 0, which at()
    // would reject by throwing.
    if (ladder.empty()) return false;
    const Progress progress = ReadProgress(ladder.size());
    if (!DailyClaimRule::Claimable(progress.lastClaimed, DeviceCalendar::Clock().Now())) return false;
    Pay(ladder.at(static_cast<std::size_t>(progress.index)), true);
    StoreClaim(std::min(progress.index + 1, static_cast<int>(ladder.size()) - 1));
    return true;
}

// Changes balances but does not save; both callers go on to StoreClaim, whose Save follows. A
// plain claim ignores the entry, so a car day claimed that way pays only the coins.
void DailyRewardCarousel::Pay(const RewardData& entry, bool fullReward) {
    if (!fullReward) {
        TZ_API::AddCurrency(kPlainClaimCoins);
    } else if (entry.rewardKind == RewardKind::Currency) {
        TZ_API::AddCurrency(entry.rewardAmount);
    } else if (entry.rewardKind == RewardKind::NitroCharge) {
        platform::PreferenceStore& store = platform::Preferences();
        // Added in 64 bits because the sum may not fit an int: 2147483647 stored plus 5 is
        // 2147483652, which is then limited to the int range instead of overflowing.
        const std::int64_t charges = std::int64_t{store.GetInt(kNitroKey, 0)} + entry.rewardAmount;
        store.SetInt(kNitroKey, platform::Saturate<int>(charges));
    } else if (entry.rewardKind == RewardKind::Car && entry.carIndex != -1) {
        TZ_API::UnlockVehice(entry.carIndex);
    }
}

// Reads the clock once, so the stored text and the moment ClaimReward keeps in lastClaimed
// describe the same claim. Moment, index and flag are all set before the single Save.
platform::DateTime DailyRewardCarousel::StoreClaim(int nextIndex) {
    const platform::DateTime now = DeviceCalendar::Clock().Now();
    platform::PreferenceStore& store = platform::Preferences();
    store.SetString(kTimeKey, DeviceCalendar::CurrentCulture().FormatDateTime(now));
    store.SetInt(kIndexKey, nextIndex);
    store.SetInt(kOpenedKey, 1);
    store.Save();
    return now;
}

}  // namespace game
