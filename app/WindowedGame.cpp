/*
 * Runs one windowed session: Play builds a game and calls Run, which sets up the engine, opens the
 * window, checks and stores the command-line choices, then runs frames from the boot scene and
 * saves. Play turns the result into an Outcome, or nullopt when no window opened.
 */
#include "app/WindowedGame.h"

#include "app/FrameLoop.h"
#include "app/GarageTuning.h"
#include "game/TZ_API.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/window/SdlWindow.h"
#include "scenes/AdPlacements.h"
#include "scenes/BootScene.h"
#include "scenes/GameSetup.h"

#include <cstdint>
#include <memory>

namespace app {

WindowedGame::WindowedGame(RunOptions options) : options_(std::move(options)) {}

std::optional<Outcome> WindowedGame::Play(const RunOptions& options) {
    WindowedGame game(options);
    std::string error;
    if (!game.Run(error)) {
        platform::Log::Warning("No window ({}): the race runs headless", error);
        return std::nullopt;
    }
    // A refused choice also ends here: Run returns true for it, so the caller gets the reason, not
    // nullopt.
    return Outcome{game.refused(), game.saved(), true};
}

bool WindowedGame::Run(std::string& error) {
    const std::uint64_t seed = options_.LaunchSeed();
    platform::Engine engine({platform::PreferenceStore::OpenFile(options_.dataFolder / "preferences.db"),
                             options_.assetFolder, seed});
    platform::Log::Info("Racing with seed {}", seed);
    scenes::SetUpGame(engine);
    scenes::InstallSandboxSdks(engine, options_.dataFolder);
    // Opened before any choice is stored, so a failure leaves none behind; declared after the
    // engine, so destroyed before it.
    const std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Open({}, error);
    if (!window) return false;

    // A choice on the command line that cannot work stops the game before anything is stored.
    if (!options_.CheckChoices(refused_)) return true;
    platform::PreferenceStore& store = engine.Preferences();
    options_.StoreChoices(store);
    if (options_.grantCoins > 0) game::TZ_API::AddCurrency(options_.grantCoins);
    RaiseSelectedCarUpgrades(options_);
    // The game starts at boot, which opens the garage, where the player starts the race.
    engine.Scenes().LoadScene(scenes::kBootScene);
    RunFrames(engine, *window, 1.0 / options_.framesPerSecond, [] { return true; });
    // A store held in memory has no file to reach, so it counts as not saved.
    saved_ = engine.SavePreferences() && !store.IsInMemory();
    return true;
}

}  // namespace app
