#pragma once

#include "app/RunOptions.h"
#include "app/SessionRecord.h"

#include <filesystem>
#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace app {

class Session;

// The game's main job without a window: one whole session as a player plays it, in stages. The boot
// (see BootVisit: consent, the start-up interstitial, the main menu behind the loading screen), the
// garage (see GarageVisit), the race and its results (see RaceVisit: the autopilot drives until the run
// ends, the crash screen's button, the end menu), and the return to the main menu. Each stage waits no
// longer than the game's own bounds allow (see GameBounds) and writes its part of one session record.
// Progress is kept in the store of the data folder.
class HeadlessRace {
  public:
    // Installs the ad and analytics SDKs on a new engine, with the data folder for their files.
    using SdkInstaller = std::function<void(platform::Engine&, const std::filesystem::path&)>;

    // The stages of a session, played in order on it.
    using Stages = std::function<void(const RunOptions&, Session&)>;

    // The session runs on the sandbox SDKs unless others are given.
    explicit HeadlessRace(RunOptions options, SdkInstaller installSdks = {});
    // The runner's session: the boot and one race.
    SessionRecord Run();
    SessionRecord Run(const Stages& stages);

    // The boot, up to the main menu; false when the main menu did not open.
    static bool Boot(const RunOptions& options, Session& session);
    // One race from the main menu and back: the garage, the race, its results and the return; false when
    // the session did not get back to the main menu.
    static bool Race(const RunOptions& options, Session& session);

    static std::string Describe(const SessionRecord& record);

  private:
    RunOptions options_;
    SdkInstaller installSdks_;
};

}  // namespace app
