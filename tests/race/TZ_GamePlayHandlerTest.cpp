/*
 * Plays the race session in its loaded scene, frame by frame at 1/64 s, and checks it from the
 * first spawn through countdown, racing and crash to the end menu and the way back to the main
 * menu. Stored choices such as car, mode and volumes are written before LoadRace, because the
 * session takes them up while it starts. Progress is read from the session's public fields, its
 * static events, the preferences and the global time scale and listener volume. Frame counts are
 * exact where a delay is under test and generous where a test just needs the race under way.
 */
#include "game/IBannerRemoval.h"
#include "game/ISirenMarker.h"
#include "game/TZ_API.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/RaceTestSupport.h"

#include <optional>

namespace game {

namespace race_testing {
namespace {

using TZ_GamePlayHandlerTest = RaceSceneTest;

// Stands in for the ad subsystem's banner.
class FakeBanner : public platform::Behaviour, public IBannerRemoval {
  public:
    // Forwards to a replaceable function so a test can note the moment of the call. The default is
    // an empty lambda, since calling an unset std::function would throw.
    void DestroyBanner() override { onDestroy(); }
    std::function<void()> onDestroy = [] {};
};

// Stands in for a siren fitted in the garage.
class FakeSiren : public platform::Behaviour, public ISirenMarker {
  public:
    bool SirenOn() const override { return on; }
    bool on = true;
};

TEST_F(TZ_GamePlayHandlerTest, TheHornTakesTheSirenClipOnceASirenIsOnAndKeepsIt) {
    TZ_GamePlayHandler& session = LoadRace();
    // The race starts in frame 257: one frame for the spawn, then 256 for the 4 s countdown. The
    // other three are slack.
    StepFrames(260);
    ASSERT_TRUE(session.gameStarted);
    TZ_PlayerHandler& player = *session.player;
    ASSERT_TRUE(player.hornSource);
    platform::AudioSource& horn = *player.hornSource;
    FakeSiren& siren = player.gameObject().AddComponent<FakeSiren>();
    siren.on = false;
    struct Step {
        bool highBeam;
        bool sirenOn;
        const char* clip;
        bool playing;
    };
    // The rows depend on their order, because the horn carries its clip from one to the next. The
    // second row turns the siren on while the horn is silent and the clip stays; the third sounds
    // the horn and swaps it; the fourth turns the siren off and the swap remains.
    const Step steps[] = {
        {true, false, "horn", true},
        {false, true, "horn", false},  // the clip changes only while the horn sounds
        {true, true, "siren", true},
        {true, false, "siren", true},  // never set back
    };
    for (const Step& step : steps) {
        siren.on = step.sirenOn;
        player.carController->SetHighBeam(step.highBeam);
        // One whole physics interval, longer than a 1/64 s frame, so that no row passes without a
        // physics step.
        engine.Step(platform::FrameClock::kFixedDeltaTime);
        ASSERT_TRUE(horn.clip);
        EXPECT_EQ(horn.clip->name(), step.clip) << step.highBeam << step.sirenOn;
        EXPECT_EQ(horn.isPlaying(), step.playing) << step.highBeam << step.sirenOn;
    }
}

TEST_F(TZ_GamePlayHandlerTest, AFirstRunSpawnsCarZeroInOneWayModeAndStartsAfterFourSeconds) {
    // The recorders must exist before the first frame, which raises both the spawn and the
    // countdown event.
    test_support::EventRecorder spawned(TZ_GamePlayHandler::OnPlayerSpawned());
    test_support::EventRecorder countdowns(TZ_GamePlayHandler::OnCountDownStarted());
    test_support::EventRecorder starts(TZ_GamePlayHandler::OnRaceStarted());
    TZ_GamePlayHandler& session = LoadRace();
    EXPECT_EQ(session.mode, TZ_GamePlayHandler::Mode::OneWay);

    engine.Step(kFrame);  // Start: spawn and countdown
    ASSERT_TRUE(session.player);
    EXPECT_EQ(session.player->gameObject().name(), "Aurex(Clone)");
    ASSERT_EQ(spawned.count(), 1u);
    EXPECT_EQ(spawned.last<0>(), session.player.Get());
    EXPECT_EQ(countdowns.frames(), spawned.frames()) << "in the same frame";
    platform::CarController& car = *session.player->carController;
    EXPECT_EQ(platform::Vehicles::ActivePlayerVehicle(), &car);
    EXPECT_FALSE(car.controllable);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_TRUE(session.player->canCrash);

    // With the single step after it this makes 256 frames, 4 x 64, so the start is pinned to the
    // exact frame and not just to a range.
    StepFrames(255);  // 4 s less one frame since the countdown began
    EXPECT_FALSE(session.gameStarted);
    engine.Step(kFrame);
    EXPECT_TRUE(session.gameStarted);
    EXPECT_TRUE(car.controllable);
    // Comparing the whole list also proves that the race started once and not again.
    EXPECT_EQ(starts.frames(), std::vector<std::uint64_t>{countdowns.frames()[0] + 256});
    EXPECT_GT(car.speed(), 30.0f) << "the minimum-speed rule rolled the car on during the countdown";
}

TEST_F(TZ_GamePlayHandlerTest, StoredChoicesPickTheCarAndModeWithFallbacks) {
    struct Case {
        int car;
        int mode;
        const char* expectedCar;
        TZ_GamePlayHandler::Mode expectedMode;
        bool warns;
    };
    // Car 99 and car -1 lie outside the catalogue on either side, and both fall back to the first
    // car with a warning. The second row keeps its valid mode 3 despite the bad car, so the two
    // choices fall back independently. The last column is about the car's warning alone; mode 7
    // becomes OneWay.
    const Case cases[] = {
        {3, 2, "Korvane(Clone)", TZ_GamePlayHandler::Mode::TimeAttack, false},
        {99, 3, "Aurex(Clone)", TZ_GamePlayHandler::Mode::Bomb, true},
        {-1, 7, "Aurex(Clone)", TZ_GamePlayHandler::Mode::OneWay, true},
    };
    for (const Case& c : cases) {
        // Without this the second row's warning would still be in the log and satisfy the third
        // row's check.
        log.Clear();
        platform::Preferences().SetInt("SelectedPlayerCarIndex", c.car);
        platform::Preferences().SetInt("SelectedModeIndex", c.mode);
        TZ_GamePlayHandler& session = LoadRace();
        engine.Step(kFrame);
        ASSERT_TRUE(session.player) << c.car;
        EXPECT_EQ(session.player->gameObject().name(), c.expectedCar);
        EXPECT_EQ(session.mode, c.expectedMode);
        EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "Stored \"SelectedPlayerCarIndex\""), c.warns)
            << c.car;
    }
}

TEST_F(TZ_GamePlayHandlerTest, MasterVolumeFadesInAfterHalfASecondAndMusicIgnoresThePause) {
    platform::Preferences().SetFloat("MasterVolume", 0.6f);
    platform::Preferences().SetFloat("MusicVolume", 0.2f);
    TZ_GamePlayHandler& session = LoadRace();
    ASSERT_TRUE(session.gameplaySoundtrack);
    EXPECT_FLOAT_EQ(session.gameplaySoundtrack->volume, 0.2f);
    EXPECT_TRUE(session.gameplaySoundtrack->ignoreListenerPause);
    EXPECT_TRUE(session.gameplaySoundtrack->isPlaying());

    StepFrames(32);  // 0.5 s since the load: not yet more than 0.5 s
    EXPECT_EQ(platform::AudioListener::Volume(), 0.0f);
    // 48 frames are 0.75 s, which is 0.25 s past the delay, hence a volume of 0.25.
    StepFrames(16);
    EXPECT_NEAR(platform::AudioListener::Volume(), 0.25f, 1e-4f) << "1 per second from 0.5 s on";
    // At 1.75 s the ramp alone would have reached 1.25, so 0.6 shows that it stops at the stored
    // volume.
    StepFrames(64);
    EXPECT_NEAR(platform::AudioListener::Volume(), 0.6f, 1e-5f) << "held at the stored master volume";
}

TEST_F(TZ_GamePlayHandlerTest, ACrashKeepsTheBestScoreFreezesTheGameAndShowsTheCrashScreen) {
    // The template's root is inactive, so finding the screen active after the crash shows that the
    // session switched it on.
    engine.Assets().RegisterTemplate("CrashScreen",
                                     [](platform::GameObject& root) { root.SetActive(false); });
    TZ_GamePlayHandler& session = LoadRace();
    session.crashedUIPrefab = engine.Assets().LoadTemplate("CrashScreen");
    platform::Preferences().SetInt("bestScoreTwoWay", 5000);
    // Set on the session directly, after loading. The best score has a key per mode, so the run is
    // now measured against bestScoreTwoWay.
    session.mode = TZ_GamePlayHandler::Mode::TwoWay;
    // The scene's own banner (ads) steps aside for the stand-in.
    for (IBannerRemoval* sceneBanner : platform::FindObjectsOfType<IBannerRemoval>())
        dynamic_cast<platform::Component&>(*sceneBanner).gameObject().SetActive(false);
    FakeBanner& banner = platform::GameObject::Create("Banner").AddComponent<FakeBanner>();
    EXPECT_EQ(session.Phase(), RacePhase::CountingDown);
    StepFrames(300);
    ASSERT_TRUE(session.gameStarted);
    EXPECT_EQ(session.Phase(), RacePhase::Racing);
    TZ_PlayerHandler& player = *session.player;

    std::vector<std::string> order;
    // Records the state a listener sees: the race is already marked as over while time still runs
    // at full scale. A listener that reads the time scale relies on the event coming before the
    // freeze.
    TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [&](TZ_PlayerHandler&, const TZ_GamePlayHandler::Money& money) {
            order.push_back("died " + std::to_string(money[0]) +
                            " started=" + std::to_string(session.gameStarted) +
                            " scale=" + std::to_string(platform::Time::TimeScale()));
        });
    TZ_GamePlayHandler::OnPaused().Subscribe([&] { order.push_back("paused"); });
    banner.onDestroy = [&] {
        order.push_back("banner scale=" + std::to_string(platform::Time::TimeScale()));
    };
    player.score = 1234.9f;
    // Called directly, without the player's own game-over path, so the money handed to listeners
    // is the 7 given here.
    session.CrashedPlayer(player, {7, 0, 0, 0});
    EXPECT_EQ(order, (std::vector<std::string>{"died 7 started=0 scale=1.000000", "banner scale=1.000000"}));
    EXPECT_EQ(session.Phase(), RacePhase::Crashed);
    EXPECT_EQ(platform::Preferences().GetInt("bestScoreTwoWay"), 5000) << "a lower run keeps the best score";
    // Drops the banner's entry and leaves the death alone in the list, so the size check below
    // stays at 1 until the pause event arrives.
    order.pop_back();
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(platform::AudioListener::Paused());
    EXPECT_FALSE(player.carController->controllable);
    EXPECT_EQ(player.rigid->velocity(), platform::Vec3{});
    ASSERT_TRUE(session.activeCrashUI);
    EXPECT_TRUE(session.activeCrashUI->activeInHierarchy());

    // The time scale is 0 by now, so a wait on game time would never end. In real time 2 s are 128
    // frames: nothing after 127, the finish in the next.
    session.StartRoutine(session.FinishRaceDelayed(2.0f));
    StepFrames(127);
    EXPECT_EQ(order.size(), 1u) << "the finish waits 2 s of real time while frozen";
    engine.Step(kFrame);
    EXPECT_EQ(order.back(), "paused");
    EXPECT_EQ(session.Phase(), RacePhase::Finished);
    // Put below the run's 1234 on purpose: if finishing stored the score as well, this would rise
    // to 1234.
    platform::Preferences().SetInt("bestScoreTwoWay", 1000);
    session.FinishRace();
    EXPECT_EQ(platform::Preferences().GetInt("bestScoreTwoWay"), 1000) << "the crash stored the score";
    EXPECT_FALSE(session.paused) << "finishing leaves the pause flag";
    session.Paused();
    EXPECT_EQ(order.back(), "paused") << "so the first toggle pauses again";
}

TEST_F(TZ_GamePlayHandlerTest, TheRunEndStoresItsScoreInTheFrameThatPaysTheRun) {
    struct Case {
        std::optional<int> stored;
        int kept;
    };
    // The score 1234.9 is stored cut to 1234, not rounded. The row without a stored score must
    // come first, since preferences outlast LoadRace and each later row would find the score left
    // by the one before.
    for (const Case& c : {Case{std::nullopt, 1234}, Case{1000, 1234}, Case{5000, 5000}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        TZ_GamePlayHandler& session = LoadRace();
        session.mode = TZ_GamePlayHandler::Mode::TwoWay;
        if (c.stored) platform::Preferences().SetInt("bestScoreTwoWay", *c.stored);
        StepFrames(300);
        ASSERT_TRUE(session.gameStarted);
        platform::Preferences().CommitPending();
        const int coins = TZ_API::GetCurrency();
        session.player->score = 1234.9f;
        // No frame is stepped between this call and the checks, so payment, best score and the
        // crashed phase must all be settled when it returns.
        session.player->GameOver();
        EXPECT_GT(TZ_API::GetCurrency(), coins) << "the run is paid";
        EXPECT_EQ(platform::Preferences().GetInt("bestScoreTwoWay"), c.kept)
            << "and its score stored with it";
        EXPECT_EQ(session.Phase(), RacePhase::Crashed) << "long before the end menu";
    }
}

TEST_F(TZ_GamePlayHandlerTest, MainMenuClearsTheTestDriveFlagAndLoadsSceneOne) {
    TZ_GamePlayHandler& session = LoadRace();
    platform::Preferences().SetInt("TestDriveActive", 1);
    // The flag is cleared and saved within the call, while the scene change shows after the next
    // frame. That is why the preferences are checked before the step and the scene after it.
    session.MainMenu();
    EXPECT_EQ(platform::Preferences().GetInt("TestDriveActive"), 0);
    EXPECT_FALSE(platform::Preferences().HasPendingChanges()) << "saved at once";
    engine.Step(kFrame);
    EXPECT_EQ(engine.Scenes().ActiveScene().name, "CarMainMenu");
    // The session goes away with the race scene, and the static instance must not be left pointing
    // at it.
    EXPECT_EQ(TZ_GamePlayHandler::Instance(), nullptr);
}

}  // namespace
}  // namespace race_testing

}  // namespace game
