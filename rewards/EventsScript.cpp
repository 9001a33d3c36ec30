/*
 * Routes a paid rewarded video to the feature its placement name belongs to. While enabled, the
 * component waits for an ad service and subscribes to its grant notification; OnDisable stops the
 * wait and unsubscribes. Dispatch picks the target and reports whether the placement was handled.
 * Only a handled one is saved and sets rewardGranted, which turns further notifications away.
 */
#include "rewards/EventsScript.h"

#include "game/IResultsReward.h"
#include "game/IRewardedVideoService.h"
#include "game/Seam.h"
#include "platform/core/Log.h"
#include "platform/device/Input.h"
#include "platform/engine/World.h"
#include "rewards/RewardedStreak.h"
#include "rewards/ShowroomTestDrive.h"

namespace game {

EventsScript::EventsScript() {
    // The same text is used by Invoke and CancelInvoke in OnRewardGranted, so the three must
    // change together.
    RegisterMethod("ResetRewardGranted", &EventsScript::ResetRewardGranted);
}

void EventsScript::OnEnable() {
    bindRoutine_ = StartRoutine(BindWhenServiceExists());
}

void EventsScript::OnDisable() {
    if (bindRoutine_) StopRoutine(bindRoutine_);
    bindRoutine_ = {};
    UnbindAds();
}

void EventsScript::Update() {
    if (developerShortcuts && platform::Input::GetKeyDown(platform::Key::O)) ModSelection();
}

platform::Routine EventsScript::BindWhenServiceExists() {
    while (isActiveAndEnabled() && FindSeam<IRewardedVideoService>() == nullptr)
        co_await platform::NextFrame{};
    // The routine is about to end, so its handle is dropped first and OnDisable has no finished
    // routine to stop.
    bindRoutine_ = {};
    BindAds();
}

void EventsScript::BindAds() {
    IRewardedVideoService* current = FindSeam<IRewardedVideoService>();
    // Keeps the existing subscription when the service is unchanged; a second one would call the
    // handler twice per video.
    if (current != nullptr && current == SeamOf<IRewardedVideoService>(ads_)) return;
    UnbindAds();
    if (current == nullptr) return;
    ads_ = dynamic_cast<platform::Component*>(current);
    rewardSubscription_ = current->RewardGrantedNotification().Subscribe(
        [this](const std::string& placementName, const platform::AdInfo&, const platform::AdReward&) {
            OnRewardGranted(placementName);
        });
}

void EventsScript::UnbindAds() {
    if (IRewardedVideoService* old = SeamOf<IRewardedVideoService>(ads_)) {
        old->RewardGrantedNotification().Unsubscribe(rewardSubscription_);
    }
    rewardSubscription_ = 0;
    ads_ = nullptr;
}

void EventsScript::OnRewardGranted(const std::string& placementName) {
    if (rewardGranted) return;
    // An unhandled placement returns before rewardGranted is set, so it does not block the next
    // payment.
    if (!Dispatch(placementName)) return;
    // Saved at once: the player watched a whole video for it.
    platform::Preferences().Save();
    rewardGranted = true;
    // Cancelling first leaves one reset scheduled, counted from this grant.
    CancelInvoke("ResetRewardGranted");
    Invoke("ResetRewardGranted", rewardDelay);
}

bool EventsScript::Dispatch(const std::string& placementName) {
    // This placement counts only while the main menu is the active scene; elsewhere it falls
    // through the other names and returns false.
    if (placementName == RewardedStreak::kMainMenuPlacement &&
        platform::Engine::Current().Scenes().ActiveScene().name == kMainMenuScene) {
        RewardedStreak* streak = platform::FindObjectOfType<RewardedStreak>();
        if (streak == nullptr) {
            platform::Log::Error("RewardedStreak not found in the scene.");
            return false;
        }
        streak->StreakAd();
        return true;
    }
    if (placementName == "Game_Over") {
        IResultsReward* results = FindSeam<IResultsReward>();
        if (results == nullptr) {
            platform::Log::Error("TZ_UIGameOverPanel not found in the scene.");
            return false;
        }
        results->GrantReward();
        return true;
    }
    if (placementName == RewardedStreak::kTestDrivePlacement) {
        ModSelection();
        return true;
    }
    return false;
}

// Reached from a paid test drive video and, with developerShortcuts on, from the O key. The button
// is hidden only after every target has been found, so a failed lookup leaves it visible. The car
// granted is the one the showroom displays at this moment, not at the time the video was
// requested.
void EventsScript::ModSelection() {
    const ShowroomTestDrive targets = ShowroomTestDrive::Find("Test Drive");
    if (targets.canvas == nullptr) {
        platform::Log::Warning("TZ_MainMenuCanvas не найден.");
        return;
    }
    if (targets.handler == nullptr || targets.button == nullptr || targets.modSelection == nullptr) {
        platform::Log::Warning("Mod Selection или Test Drive не найдены.");
        return;
    }
    targets.button->SetActive(false);
    if (IShowroom* showroom = targets.Showroom()) targets.Grant(*showroom, showroom->DisplayedCarIndex());
}

}  // namespace game
