/*
 * Links the pause menu to the race session in both directions. The buttons pass resume, restart
 * and main menu requests to the session, while the menu, game time and audio change in OnPaused
 * and OnResumed, which run when the session raises its events. Both subscriptions last from
 * OnEnable to OnDisable.
 */
#include "race/TZ_UIOptionsHandler.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "race/SceneTargets.h"
#include "race/TZ_CarCamera.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

namespace {

using scene_targets::SetActive;

}  // namespace

void TZ_UIOptionsHandler::OnEnable() {
    pausedSubscription_ = TZ_GamePlayHandler::OnPaused().Subscribe([this] { OnPaused(); });
    resumedSubscription_ = TZ_GamePlayHandler::OnResumed().Subscribe([this] { OnResumed(); });
    SetActive(restartButton, true);
}

// The handlers capture this component, so they must be gone before it is.
void TZ_UIOptionsHandler::OnDisable() {
    TZ_GamePlayHandler::OnPaused().Unsubscribe(pausedSubscription_);
    TZ_GamePlayHandler::OnResumed().Unsubscribe(resumedSubscription_);
}

// Leaves the menu and the time scale alone; they change once the session raises its resumed event.
void TZ_UIOptionsHandler::ResumeGame() {
    if (TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance()) session->Paused();
}

void TZ_UIOptionsHandler::RestartGame() {
    if (TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance()) session->RestartGame();
}

void TZ_UIOptionsHandler::MainMenu() {
    // Saved before the scene changes, so the request survives the load and an app closed on the way.
    platform::Preferences().SetInt("PendingMainMenuInter", 1);
    platform::Preferences().Save();
    if (TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance()) session->MainMenu();
}

void TZ_UIOptionsHandler::OptionsMenu(bool state) {
    SetActive(optionsMenu, state);
    // Written as the opposite of the panel's state, so one call swaps the two.
    SetActive(pausedButtons, !state);
}

void TZ_UIOptionsHandler::ChangeCamera() {
    if (TZ_CarCamera* camera = platform::FindObjectOfType<TZ_CarCamera>()) camera->ChangeCamera();
}

void TZ_UIOptionsHandler::OnPaused() {
    SetActive(pausedMenu, true);
    SetActive(pausedButtons, true);
    platform::AudioListener::SetPaused(true);
    platform::Time::SetTimeScale(0.0f);
}

void TZ_UIOptionsHandler::OnResumed() {
    SetActive(pausedMenu, false);
    SetActive(pausedButtons, false);
    platform::AudioListener::SetPaused(false);
    platform::Time::SetTimeScale(1.0f);
}

}  // namespace game
