/*
 * Loads the race once per mode through the stored mode index and checks the beeper fitted to the
 * player's car: inactive in mode 0, active in mode 3. In mode 3 it goes on to arm the bomb through
 * the player's fields and reads the result from the light, the cycle timer and the audio source.
 */
#include "race/TZ_Bomb.h"
#include "race/TZ_PlayerHandler.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

using TZ_BombTest = RaceSceneTest;

TEST_F(TZ_BombTest, TheBeeperShowsOnlyInBombModeAndBeepsFasterAsTheChargeDrains) {
    for (int mode : {0, 3}) {
        platform::Preferences().SetInt("SelectedModeIndex", mode);
        TZ_GamePlayHandler& session = LoadRace();
        StepFrames(2);
        ASSERT_TRUE(session.player);
        platform::Transform* bombObject = session.player->transform().Find("Bomb");
        ASSERT_NE(bombObject, nullptr);
        EXPECT_EQ(bombObject->gameObject().activeSelf(), mode == 3);
        if (mode != 3) continue;

        TZ_Bomb& bomb = *bombObject->GetComponent<TZ_Bomb>();
        ASSERT_TRUE(bomb.bombLight);
        ASSERT_TRUE(bomb.bombTimerAudioSource);
        EXPECT_EQ(bomb.bombLight->intensity(), 0.0f);
        EXPECT_EQ(bomb.handler.Get(), session.player.Get());

        // Disarmed: nothing blinks.
        StepFrames(32);
        EXPECT_EQ(bomb.signalTimer, 0.0f);

        session.player->bombTriggered = true;
        session.player->bombHealth = 100.0f;
        StepFrames(16);  // a quarter second: first half of a one-second cycle, the light comes up
        EXPECT_GT(bomb.bombLight->intensity(), 0.05f);
        // Physics steps are 0.02 s, so a quarter second holds about twelve, or 0.24; the tolerance
        // allows one step either way.
        EXPECT_NEAR(bomb.signalTimer, 0.24f, 0.021f);

        session.player->bombHealth = 0.0f;  // empty: five cycles a second
        bomb.signalTimer = 0.0f;
        int beeps = 0;
        for (int step = 0; step < 50; ++step) {  // one second of physics steps
            const float before = bomb.signalTimer;
            bomb.FixedUpdate();
            // The timer falls only when a cycle wraps, so each drop counts one beep: 50 steps at
            // ten steps a cycle give five.
            if (bomb.signalTimer < before) ++beeps;
        }
        EXPECT_EQ(beeps, 5);
        EXPECT_TRUE(bomb.bombTimerAudioSource->isPlaying()) << "the beep plays";
    }
}

}  // namespace
}  // namespace race_testing

}  // namespace game
