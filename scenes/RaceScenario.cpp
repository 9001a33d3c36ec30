/*
 * Sets up an engine for the game, stores the chosen car, mode and scene in its preferences and
 * steps it frame by frame. The choices travel through the store: the constructor writes them and
 * LoadRace reads the scene name back. The session and the car are looked up afresh on each call,
 * because they exist only after the scene has opened and the car has spawned. DriveOnAutopilot
 * acts through the spawn event, so it must be called before the spawn it is meant for.
 */
#include "scenes/RaceScenario.h"

#include "game/TZ_VexaroProperties.h"
#include "platform/engine/World.h"
#include "platform/vehicle/AutopilotInput.h"
#include "platform/vehicle/PlayerCarInput.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScene.h"

#include <utility>

namespace scenes {

std::filesystem::path ShippedAssetFolder() {
    return GAME_ASSET_DIR;
}

void EngageAutopilot(game::TZ_PlayerHandler& player, float targetSpeed) {
    platform::GameObject& car = player.gameObject();
    // The player's input goes off first, so that two input components do not steer the same car.
    if (auto* input = car.GetComponent<platform::PlayerCarInput>()) input->SetEnabled(false);
    platform::AutopilotInput& pilot = car.AddComponent<platform::AutopilotInput>();
    pilot.lanes = {kRacingLines.begin(), kRacingLines.end()};
    pilot.targetSpeed = targetSpeed;
    pilot.obstacleMask = game::TZ_VexaroProperties::InstanceOrDefaults().trafficCarsLayer;
}

RaceScenario::RaceScenario(RaceScenarioOptions options)
    : engine_({std::move(options.preferences), std::move(options.assetFolder), options.seed}) {
    SetUpGame(engine_);
    platform::PreferenceStore& store = engine_.Preferences();
    if (options.car) store.SetInt("SelectedPlayerCarIndex", *options.car);
    if (options.mode) store.SetInt("SelectedModeIndex", *options.mode);
    if (options.scene) store.SetString("SelectedScene", *options.scene);
}

void RaceScenario::DriveOnAutopilot(float targetSpeed) {
    // Captures the speed by value and nothing of the scenario, so the handler does not depend on
    // this object when a car spawns.
    game::TZ_GamePlayHandler::OnPlayerSpawned().Subscribe(
        [targetSpeed](game::TZ_PlayerHandler& player) { EngageAutopilot(player, targetSpeed); });
}

const std::string& RaceScenario::LoadRace() {
    scene_ = engine_.Preferences().GetString("SelectedScene", kDayRaceScene);
    engine_.Scenes().LoadScene(scene_);
    return scene_;
}

game::TZ_GamePlayHandler* RaceScenario::session() const {
    return game::TZ_GamePlayHandler::Instance();
}

game::TZ_PlayerHandler* RaceScenario::player() const {
    const game::TZ_GamePlayHandler* current = session();
    return current != nullptr ? current->player.Get() : nullptr;
}

void RaceScenario::Step(double delta, int frames) {
    for (int frame = 0; frame < frames; ++frame) engine_.Step(delta);
}

// The phase is tested before each step, so a phase already reached returns true without advancing
// the world.
bool RaceScenario::StepUntil(game::RacePhase phase, double delta, long long maxFrames) {
    for (long long frame = 0; frame < maxFrames; ++frame) {
        if (const game::TZ_GamePlayHandler* current = session();
            current != nullptr && current->Phase() == phase) {
            return true;
        }
        engine_.Step(delta);
    }
    // Covers the last step: with `maxFrames` 3 there are three steps and four tests, and with 0
    // this is a plain test.
    const game::TZ_GamePlayHandler* current = session();
    return current != nullptr && current->Phase() == phase;
}

}  // namespace scenes
