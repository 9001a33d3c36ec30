/*
 * Plays races in a real SDL window and checks what the game does with keys, clicks and window
 * events, along with the picture and the sound that result. The Push helpers merely queue events.
 * WindowFixture::Frames hands the queue to the game before it steps the engine, so a pushed event
 * has no effect until frames are run or ProcessInput is called. Most tests start from StartRace,
 * which returns with the car on the road after four seconds of game time. Stepping does not draw:
 * a picture needs Shoot or DrawFrame first.
 */
#include "platform/audio/AudioClips.h"
#include "platform/device/Input.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/window/ClipSynthesizer.h"
#include "platform/window/SoundSnapshot.h"
#include "race/CrashedController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "scenes/RaceScene.h"

#include "tests/app/WindowTestSupport.h"

#include <SDL.h>
#include <vector>

namespace window_test {
namespace {

// Events as SDL delivers them from the keyboard and the mouse, into the window's own queue.
void PushKey(SDL_Scancode scancode, bool down) {
    // Zeroed first, so the key is identified by its scancode alone; the keysym's key code stays 0.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on error. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A left click at a point of the window, in SDL's window coordinates (from the top-left).
void PushClick(int x, int y) {
    // Press and release are both queued before the next frame runs, in the order a real click has.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Hears the application's pause notifications.
class PauseProbe final : public platform::Component {
  public:
    // Keeps the notifications in the order they come, so a test can check their number and order
    // as well as their values.
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

class WindowInputTest : public WindowFixture {
  protected:
    platform::CarController& StartRace() {
        engine_->Scenes().LoadScene(scenes::kDayRaceScene);
        // 240 steps of a sixtieth of a second are 4 s.
        Frames(240);  // the countdown
        platform::GameObject* car = platform::GameObject::FindWithTag("Player");
        EXPECT_NE(car, nullptr);
        return *car->GetComponent<platform::CarController>();
    }
};

TEST_F(WindowInputTest, KeyPressesDriveAndSteerThePlayerCar) {
    platform::CarController& car = StartRace();
    // The baseline is measured, not assumed to be zero, so the check holds even if the car already
    // rolls.
    const float idleSpeed = car.speed();
    PushKey(SDL_SCANCODE_UP, true);
    Frames(120);
    EXPECT_GT(car.speed(), idleSpeed + 20.0f) << "the throttle key accelerates";

    const float straightX = car.transform().position().x;
    // The throttle has not been released yet, so the car is driving while it steers.
    PushKey(SDL_SCANCODE_RIGHT, true);
    Frames(40);
    PushKey(SDL_SCANCODE_RIGHT, false);
    // The release is still in the queue after the push; this frame delivers it.
    Frames(1);
    EXPECT_GT(car.transform().position().x, straightX + 0.5f) << "the right arrow steers right";

    // Sampled after the steering, so speed gained or lost in those 41 frames does not count
    // towards the braking.
    const float fast = car.speed();
    // Both events are taken before the same step, so the brake does not work against a held
    // throttle.
    PushKey(SDL_SCANCODE_UP, false);
    PushKey(SDL_SCANCODE_DOWN, true);
    Frames(60);
    PushKey(SDL_SCANCODE_DOWN, false);
    Frames(1);
    EXPECT_LT(car.speed(), fast - 10.0f) << "the brake key slows the car";
}

TEST_F(WindowInputTest, AClickOnThePauseButtonOpensThePauseMenu) {
    StartRace();
    EXPECT_EQ(platform::GameObject::Find("PausedMenu"), nullptr) << "closed while racing";
    const platform::GameObject* pause = platform::GameObject::Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const platform::Vec2 centre = pause->GetComponent<platform::RectTransform>()->screenRect().center();
    // Screen rectangles count rows from the bottom and SDL counts them from the top, hence the
    // flip: in a window 360 high, a centre at y 340 is clicked at 360 - 1 - 340 = 19.
    PushClick(static_cast<int>(centre.x), kHeight - 1 - static_cast<int>(centre.y));
    Frames(3);
    const platform::GameObject* menu = platform::GameObject::Find("PausedMenu");
    ASSERT_NE(menu, nullptr) << "the click reached the button";
    EXPECT_TRUE(menu->activeInHierarchy());
    EXPECT_EQ(engine_->Clock().timeScale, 0.0) << "the race holds";

    // The menu covers the race with its dark backdrop.
    const platform::Picture paused = Shoot("race_paused");
    // The bottom 40 rows across the whole width, as y runs upwards in pictures.
    EXPECT_LT(Mean(paused, {{0.0f, 0.0f}, {kWidth, 40.0f}}).luminance(), 60.0f);
}

// A full-screen ad takes the screen: the window shows the ad's stand-in instead of the race, lets go of
// the held throttle, and no click reaches the buttons under it; once it closes, the game takes input.
TEST_F(WindowInputTest, AFullScreenAdTakesTheScreenAndTheInputUntilItCloses) {
    StartRace();
    const platform::GameObject* pause = platform::GameObject::Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const platform::Rect button = pause->GetComponent<platform::RectTransform>()->screenRect();
    const platform::Vec2 centre = button.center();
    // The same click is used under the ad and after it, so the different outcome comes from the
    // cover and not from the aim.
    const auto clickPause = [&] {
        PushClick(static_cast<int>(centre.x), kHeight - 1 - static_cast<int>(centre.y));
        Frames(3);
    };
    // No key release is ever pushed in this test, so when the key later reads as up, the cover
    // must have done it.
    PushKey(SDL_SCANCODE_UP, true);
    Frames(2);
    ASSERT_TRUE(platform::Input::GetKey(platform::Key::UpArrow));
    window_->DrawFrame();
    ASSERT_GT(Mean(window_->ReadPixels(), button).luminance(), 40.0f) << "the pause button shows in the race";

    engine_->Cover();
    Frames(2);
    EXPECT_FALSE(platform::Input::GetKey(platform::Key::UpArrow)) << "the throttle was let go";
    clickPause();
    EXPECT_EQ(platform::GameObject::Find("PausedMenu"), nullptr) << "the click stayed on the ad";
    const platform::Picture ad = Shoot("race_behind_ad");
    // The same area measured above 40 before the ad, so it must really have gone darker.
    EXPECT_LT(Mean(ad, button).luminance(), 30.0f) << "the race's pause button is not drawn";
    // A plain area has a contrast of 1, so passing 4.5 needs something drawn in this block above
    // the middle.
    EXPECT_GT(InkContrast(ad, {{kWidth * 0.25f, kHeight * 0.45f}, {kWidth * 0.75f, kHeight * 0.75f}}), 4.5f)
        << "the stand-in says it is an ad";

    engine_->Uncover();
    Frames(2);
    clickPause();
    const platform::GameObject* menu = platform::GameObject::Find("PausedMenu");
    ASSERT_NE(menu, nullptr) << "the game takes clicks again";
    EXPECT_TRUE(menu->activeInHierarchy());
}

// A crash, a click on the crash screen's button, and the results menu with the run's score.
TEST_F(WindowInputTest, AClickOnTheCrashScreenLeadsToTheResults) {
    StartRace();
    Frames(60);
    game::TZ_GamePlayHandler* session = game::TZ_GamePlayHandler::Instance();
    ASSERT_TRUE(session != nullptr && session->player);
    // The run is ended by a direct call; no collision is staged.
    session->player->GameOver();
    Frames(30);
    const auto* crashed = platform::FindObjectOfType<game::CrashedController>();
    ASSERT_NE(crashed, nullptr) << "the crash screen is up";
    const auto* button = crashed->GetComponentInChildren<platform::Button>();
    ASSERT_NE(button, nullptr);
    const platform::Vec2 centre = button->GetComponent<platform::RectTransform>()->screenRect().center();
    PushClick(static_cast<int>(centre.x), kHeight - 1 - static_cast<int>(centre.y));
    Frames(240);

    const auto* results = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    ASSERT_TRUE(results != nullptr && results->totalScore && results->totalScore->isActiveAndEnabled())
        << "the results menu is up";
    // It is the end menu: the pause menu opens over the results. The score label is drawn in its
    // rectangle, under the menu's dark backdrop.
    EXPECT_NE(platform::GameObject::Find("PausedMenu"), nullptr);
    platform::Text& score = *results->totalScore;
    // A copy, so that the label can be blanked and then given its text back.
    const std::string shown = score.text();
    EXPECT_FALSE(shown.empty());
    const platform::Picture picture = Shoot("race_results");
    // No frame is stepped between the two shots, so nothing but the label should differ.
    score.SetText("");
    const platform::Picture withoutScore = Shoot("race_results_without_score");
    score.SetText(shown);
    // More than 1 percent of the label's pixels must change by over 12 in some channel, while
    // beyond a 2 pixel margin none may change by over 8.
    ExpectChangeOnlyInside(picture, withoutScore, score.GetComponent<platform::RectTransform>()->screenRect(),
                           0.01f, 12);
}

TEST_F(WindowInputTest, EscapePausesAndResumes) {
    StartRace();
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Frames(3);
    const platform::GameObject* menu = platform::GameObject::Find("PausedMenu");
    ASSERT_NE(menu, nullptr) << "paused";
    EXPECT_EQ(engine_->Clock().timeScale, 0.0);
    // Frames keeps handing over input while the time scale is 0, so the second press can still be
    // heard.
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Frames(3);
    EXPECT_EQ(platform::GameObject::Find("PausedMenu"), nullptr) << "resumed";
    EXPECT_GT(engine_->Clock().timeScale, 0.0);
}

// What the window's sound plays in a race: the engine note at the pitch of the car's revolutions, and
// the race's music, both among the generated clips of the clip list.
TEST_F(WindowInputTest, TheRaceSoundsItsEngineNoteAndMusic) {
    platform::CarController& car = StartRace();
    PushKey(SDL_SCANCODE_UP, true);
    Frames(30);
    // Built from the full clip list to turn the clip index of a voice into a name.
    const platform::ClipSynthesizer clips(platform::AudioClips::All());
    platform::SoundSnapshot snapshot;
    platform::SoundSnapshot::Capture(clips, snapshot);
    const platform::Voice* note = nullptr;
    bool music = false;
    // Entries from count onwards are not part of this capture.
    for (int index = 0; index < snapshot.count; ++index) {
        const platform::Voice& voice = snapshot.voices[static_cast<std::size_t>(index)];
        const std::string& name = clips.clip(voice.clip).name;
        if (name == "engine_loop") note = &voice;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        music = music || name.rfind("race_music", 0) == 0;
    }
    EXPECT_TRUE(music);
    ASSERT_NE(note, nullptr);
    const auto& sound = *car.GetComponent<platform::EngineSound>();
    // The fraction of the way from the lowest to the highest revolutions: with a range of 1000 to
    // 7000, 4000 gives 0.5 and a pitch midway between idlePitch and maxPitch.
    const float revs = platform::math::InverseLerp(car.minEngineRpm, car.maxEngineRpm, car.engineRpm());
    EXPECT_NEAR(note->pitch, platform::math::Lerp(sound.idlePitch, sound.maxPitch, revs), 0.1f);
    EXPECT_GT(note->gainLeft + note->gainRight, 0.2f) << "heard from the camera";
}

TEST_F(WindowInputTest, AMinimisedWindowPutsTheGameInTheBackgroundUntilItIsRestored) {
    auto& probe = platform::GameObject::Create("Probe").AddComponent<PauseProbe>();
    Frames(1);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // One call without an engine step takes both events, so the pause must be reported as they are
    // handled, not at the next frame.
    EXPECT_TRUE(window_->ProcessInput()) << "still open";
    // An exact match: a repeated or extra notification, even from the frame before, would fail it.
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine_->Presence(), platform::ApplicationPresence::Focused);
}

}  // namespace
}  // namespace window_test
