#include "game/TZ_API.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/RaceScenario.h"

#include "tests/support/ScenarioTest.h"
#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <new>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace game::race_testing {
namespace {

namespace fs = std::filesystem;
using test_support::kFrame;

constexpr long long kRacingFrames = 256;  // the driver gives up after 4 s of racing, as the runner can
constexpr long long kFinishFrames = 128;  // the crash screen's 2 s of real time up to the end menu

// What the racing child and the parent tell each other, in memory both share: the frame the child is
// in, the frames at which the run was paid and the end menu opened (0 until then), and the frame after
// which the child waits for its kill, set from the parent's offset once the race is under way.
struct Progress {
    long long killOffset = 0;  // frames from the give-up, chosen by the parent
    std::atomic<long long> lastFrame{0};
    std::atomic<long long> frame{0};
    std::atomic<long long> giveUpFrame{0};
    std::atomic<long long> paidFrame{0};
    std::atomic<long long> finishedFrame{0};
};

// The player's press on the crash screen's button, where the event system routes a pointer.
bool PressCrashScreenButton() {
    const CrashedController* screen = platform::FindObjectOfType<CrashedController>();
    const platform::Button* button = screen ? screen->GetComponentInChildren<platform::Button>() : nullptr;
    if (button == nullptr) return false;
    const platform::Rect area = button->gameObject().GetComponent<platform::RectTransform>()->screenRect();
    platform::EventSystem::Current().Click((area.min + area.max) * 0.5f);
    return true;
}

// The game in a child process: a race on a store file, given up after 4 s of racing, the crash
// screen's button pressed as soon as it shows, then frames on up to the frame the parent aims at, where
// it waits: the kill lands in that frame or after it, however late a busy machine lets the parent act.
[[noreturn]] void RaceUntilKilled(const fs::path& store, Progress& progress) {
    alarm(60);  // only stops an orphan
    scenes::RaceScenarioOptions options;
    options.preferences = platform::PreferenceStore::OpenFile(store);
    options.seed = 7;
    scenes::RaceScenario race(std::move(options));
    race.DriveOnAutopilot(170.0f);
    race.LoadRace();
    bool pressed = false;
    for (long long frame = 1; frame < 3000; ++frame) {
        progress.frame = frame;
        race.Step(kFrame);
        const TZ_GamePlayHandler* session = race.session();
        TZ_PlayerHandler* player = race.player();
        if (session == nullptr || player == nullptr) continue;
        if (session->Phase() == RacePhase::Racing && progress.giveUpFrame == 0) {
            progress.lastFrame = frame + kRacingFrames + progress.killOffset;
            progress.giveUpFrame = frame + kRacingFrames;
        }
        if (frame == progress.giveUpFrame) {
            player->GameOver(RunEnd::GivenUp);
            progress.paidFrame = frame;
        }
        if (progress.paidFrame != 0 && !pressed) pressed = PressCrashScreenButton();
        if (session->Phase() == RacePhase::Finished && progress.finishedFrame == 0)
            progress.finishedFrame = frame;
        while (frame == progress.lastFrame) pause();
    }
    _exit(3);
}

TEST(RunEarningsDurabilityTest, AKillAtAnyMomentKeepsTheRunsPayAndScoreTogetherOrNeither) {
    std::mt19937 random(20261226);
    // From a little before the pay to a little after the end menu, which stored the score before.
    std::uniform_int_distribution<long long> killAt(-8, kFinishFrames + 16);
    // Within the aimed frame (a frame takes about a millisecond), or after it while the child waits.
    std::uniform_int_distribution<int> delayMicroseconds(0, 1500);
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    int betweenPayAndEndMenu = 0;
    constexpr int kTrials = 24;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        const test_support::TempFolder folder;
        const fs::path store = folder.path() / "preferences.db";
        new (progress) Progress();
        progress->killOffset = killAt(random);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RaceUntilKilled(store, *progress);

        while (progress->lastFrame == 0 || progress->frame < progress->lastFrame) {
            if (waitpid(child, nullptr, WNOHANG) == child) FAIL() << "the race ended before the kill";
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit status " << status;
        // A frame commits at its end: the kill fell after the pay's commit and before the end menu.
        if (progress->paidFrame != 0 && progress->finishedFrame == 0 &&
            progress->frame > progress->paidFrame + 1)
            ++betweenPayAndEndMenu;

        const auto kept = platform::PreferenceStore::OpenFile(store);
        ASSERT_FALSE(kept->IsInMemory());
        const int coins = kept->GetInt(TZ_API::kCurrencyKey, 0);
        const int score = kept->GetInt(TZ_GamePlayHandler::ScoreKey(Mode::OneWay), 0);
        EXPECT_EQ(coins > 0, score > 0)
            << "coins " << coins << ", best score " << score << ", killed in frame " << progress->frame
            << " (paid in " << progress->paidFrame << ", end menu in " << progress->finishedFrame << ")";
    }
    munmap(progress, sizeof(Progress));
    EXPECT_GE(betweenPayAndEndMenu, kTrials / 4) << "kills between the pay and the end menu";
}

}  // namespace
}  // namespace game::race_testing
