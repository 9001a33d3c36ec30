#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/store/PreferenceStore.h"
#include "rewards/AdManager.h"
#include "rewards/RewardedStreak.h"
#include "scenes/GameSetup.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScenario.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game::rewards_testing {
namespace {

namespace fs = std::filesystem;

// The game in a child process: a typed video pays coins, the streak's video by placement name pays coins
// and moves the streak, a third pays every car, and the process is killed at once after that grant,
// before its frame ends and commits.
[[noreturn]] void WatchTwoVideosAndDie(const fs::path& store) {
    alarm(20);  // only stops an orphan
    platform::Engine engine({platform::PreferenceStore::OpenFile(store), scenes::ShippedAssetFolder()});
    auto& network = platform::InstallAdSdk<platform::ScriptedAdNetwork>();
    scenes::SetUpGame(engine);
    engine.Scenes().LoadScene(scenes::kMainMenuScene);
    engine.Step(1.0 / 64.0);
    engine.Step(1.0 / 64.0);
    network.ReportInitialized({});
    platform::RewardedAd& ad = *network.rewarded();
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) _exit(2);
    auto watch = [&ad] {
        ad.ReportDisplayed(ad.Info());
        ad.ReportRewarded(ad.Info(), {"coins", 1});
    };
    for (RewardType reward : {RewardType::BaseCoinsReward, RewardType::UnlockAllCars}) {
        ad.ReportLoaded(ad.Info());
        ads->ShowRewardedAd(reward, static_cast<AdPlacement>(static_cast<int>(reward)));
        watch();
        if (reward == RewardType::UnlockAllCars) raise(SIGKILL);
        ad.ReportClosed(ad.Info());
        ad.ReportLoaded(ad.Info());
        RewardedStreak* streak = platform::FindObjectOfType<RewardedStreak>();
        if (streak == nullptr) _exit(4);
        streak->ShowRewardedStreakAd();
        watch();
        ad.ReportClosed(ad.Info());
    }
    _exit(3);
}

TEST(GrantDurabilityTest, AKillRightAfterAGrantLeavesItsCoinsAndUnlocksStored) {
    const test_support::TempFolder folder;
    const fs::path store = folder.path() / "prefs.db";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WatchTwoVideosAndDie(store);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit status " << status;

    {
        platform::Engine engine({platform::PreferenceStore::OpenFile(store), scenes::ShippedAssetFolder()});
        scenes::SetUpGame(engine);  // the catalogue names its cars after their templates
        EXPECT_EQ(TZ_API::GetCurrency(), 5000);
        EXPECT_EQ(platform::Preferences().GetInt(RewardedStreak::AdCounterKey), 1);
        EXPECT_EQ(TZ_API::UnlockedVehicles().size(), TZ_PlayerCars::Instance()->cars.size());
    }
}

}  // namespace
}  // namespace game::rewards_testing
