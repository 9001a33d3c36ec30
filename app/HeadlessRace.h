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

    // The session runs on the sandbox SDKs unless others are given.
    explicit HeadlessRace(RunOptions options, SdkInstaller installSdks = {});
    SessionRecord Run();

    static std::string Describe(const SessionRecord& record);

  private:
    RunOptions options_;
    SdkInstaller installSdks_;
};

}  // namespace app
