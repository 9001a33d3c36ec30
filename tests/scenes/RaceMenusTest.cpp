#include "game/TZ_API.h"
#include "platform/device/Input.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/CrashedController.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "race/TZ_UIOptionsHandler.h"
#include "rewards/TimerTo3X.h"
#include "scenes/RaceMenus.h"

#include "tests/support/RaceTestSupport.h"

#include <functional>
#include <vector>

namespace game {

namespace race_testing {
namespace {

// A day race with the menus, as the race scenes are to be built.
class RaceMenusTest : public GameEngineTest {
  protected:
    RaceMenusTest() : GameEngineTest() {
        // The builder stores the menus in the fixture when the scene is loaded; until then menus
        // holds nothing.
        engine.Scenes().AddToBuild("MenusRace", [this] {
            menus = scenes::BuildRaceScene(TZ_GamePlayHandler::DayOrNight::Day).menus;
        });
        engine.Scenes().LoadScene("MenusRace");
        StepFrames(2);
        session = TZ_GamePlayHandler::Instance();
    }

    // A failed ASSERT leaves only this helper, not the calling test. That is enough to keep a
    // missing button from being dereferenced, but the test goes on after it.
    static void Click(const char* button) {
        platform::GameObject* object = platform::GameObject::Find(button);
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<platform::Button>()->Click();
    }

    static bool Active(const char* name) { return platform::GameObject::Find(name) != nullptr; }
    static platform::Rect ScreenRect(const platform::Transform& element) {
        return element.gameObject().GetComponent<platform::RectTransform>()->screenRect();
    }
    static platform::Rect ScreenRect(const char* name) {
        return ScreenRect(platform::GameObject::Find(name)->transform());
    }
    static bool TitleShown() {
        const platform::GameObject* buttons = platform::GameObject::Find("PausedButtons");
        const platform::Transform* title = buttons != nullptr ? buttons->transform().Find("Title") : nullptr;
        return title != nullptr && title->gameObject().activeInHierarchy();
    }

    scenes::RaceMenus menus;
    TZ_GamePlayHandler* session = nullptr;
};

TEST_F(RaceMenusTest, TheSessionGetsTheCrashScreenTemplate) {
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(menus.crashScreenTemplate);
    EXPECT_EQ(session->crashedUIPrefab.Get(), menus.crashScreenTemplate.Get());
    EXPECT_EQ(menus.crashScreenTemplate->name(), scenes::kCrashScreenTemplate);
    EXPECT_TRUE(menus.optionsPlace);
    EXPECT_FALSE(menus.optionsPlace->activeInHierarchy());
}

TEST_F(RaceMenusTest, ACrashRunsFromTheCrashScreenToTheEndMenuWithTheTripledResults) {
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->player);
    const int before = TZ_API::GetCurrency();
    // The four figures add up to 6177. The tripled texts below read 3 x 6177 = 18531, and the
    // balance ends 2 x 6177 = 12354 above its value from before the crash.
    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    ASSERT_TRUE(Active("ContinueButton")) << "the crash screen is up";
    EXPECT_TRUE(menus.timer->timerStarted);

    StepFrames(64);  // 1 s of real time in the frozen game
    EXPECT_TRUE(Active("NEW3XOFFER"));
    EXPECT_EQ(menus.results->totalMoney3x1->text(), "18531");

    Click("ContinueButton");
    engine.Step(kFrame);
    EXPECT_FALSE(Active("ContinueButton"));
    // The crash screen is gone after one frame, but the end menu must not be up until the finish
    // wait is over.
    EXPECT_FALSE(Active("PausedMenu"));
    StepFrames(128);  // the 2 s finish wait
    EXPECT_TRUE(Active("PausedMenu")) << "the end menu";
    EXPECT_TRUE(Active("PausedButtons"));

    // The reward path grants; the tripled total then slides in and counts up.
    menus.results->GrantReward();
    EXPECT_EQ(TZ_API::GetCurrency(), before + 12354);
    ASSERT_TRUE(Active("NEWRESULTS"));
    const platform::Text& total = *menus.results->totalMoney;
    EXPECT_EQ(total.text(), "0");
    // Four seconds leave about 3.2 s of counting, some 9600 of the 18531. The whole count needs
    // about 6.2 s after the slide, 7 s in all, so it is complete after the eight seconds stepped
    // here.
    StepFrames(64 * 4);  // two lines slide in (0.8 s), then the count runs at 3000 a second
    EXPECT_NE(total.text(), "18531");
    StepFrames(64 * 4);
    EXPECT_EQ(total.text(), "18531");
    EXPECT_EQ(menus.results->subTotalMoney->text(), "18531");
}

TEST_F(RaceMenusTest, ThePauseButtonOpensAndTheResumeButtonClosesThePauseMenu) {
    Click("PauseButton");
    EXPECT_TRUE(Active("PausedMenu"));
    // No frame is stepped in this test, so the menus and the time scale have to change within the
    // click itself.
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    Click("OptionsButton");
    EXPECT_TRUE(Active("OptionsMenu"));
    EXPECT_FALSE(Active("PausedButtons"));
    menus.pauseMenu->OptionsMenu(false);  // the options panel's own back button
    Click("ResumeButton");
    EXPECT_FALSE(Active("PausedMenu"));
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

// The pause menu's column of buttons stands where the race has its horn and its high-speed badge.
// Between the buttons, while the pause menu and after the finish the end menu is up, the player sees
// the menu's own opaque panel, not the race dimmed under it (the horn peeked out there).
TEST_F(RaceMenusTest, BetweenTheMenusButtonsThePlayerSeesTheMenuNotTheDimmedRace) {
    ASSERT_NE(session, nullptr);
    StepFrames(3 * 64);  // the horn has faded in with the race
    const platform::Rect horn = ScreenRect("HornButton");
    const auto expectTheMenuBetweenItsButtons = [&](const char* menu) {
        const platform::Transform& column = platform::GameObject::Find("PausedButtons")->transform();
        std::vector<platform::Rect> shown;
        for (const char* part :
             {"Title", "ResumeButton", "RestartButton", "MainMenuButton", "OptionsButton", "CameraButton"}) {
            const platform::Transform* element = column.Find(part);
            if (element != nullptr && element->gameObject().activeInHierarchy())
                shown.push_back(ScreenRect(*element));
        }
        ASSERT_GE(shown.size(), 4u) << menu;
        int onTheHorn = 0;
        for (std::size_t below = 1; below < shown.size(); ++below) {
            const platform::Vec2 gap{(horn.min.x + horn.max.x) * 0.5f,
                                     (shown[below - 1].min.y + shown[below].max.y) * 0.5f};
            onTheHorn += horn.Contains(gap) ? 1 : 0;
            const platform::Graphic* seen = platform::EventSystem::Current().Raycast(gap);
            ASSERT_NE(seen, nullptr) << menu;
            EXPECT_TRUE(seen->transform().IsChildOf(column) && seen->visibleAlpha() == 1.0f)
                << menu << ": at " << gap.y << " the player sees " << seen->gameObject().name()
                << " at alpha " << seen->visibleAlpha();
        }
        EXPECT_GT(onTheHorn, 0) << menu << ": a gap lies over the horn";
    };

    Click("PauseButton");
    expectTheMenuBetweenItsButtons("the pause menu");
    Click("ResumeButton");

    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    Click("ContinueButton");
    StepFrames(64 * 3);  // the 2 s finish wait
    ASSERT_TRUE(Active("PausedButtons")) << "the end menu";
    expectTheMenuBetweenItsButtons("the end menu");
}

// The pause button (and Escape, which presses it) resumes the race from the options panel as well. The
// next pause opens the menu on its buttons, not on the options panel left open over them.
TEST_F(RaceMenusTest, ThePauseMenuOpensOnItsButtonsAfterTheRaceWasResumedFromTheOptions) {
    Click("PauseButton");
    Click("OptionsButton");
    ASSERT_TRUE(Active("OptionsMenu"));
    Click("PauseButton");
    ASSERT_FALSE(Active("PausedMenu")) << "the race resumed";
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);

    Click("PauseButton");
    EXPECT_TRUE(Active("PausedButtons"));
    EXPECT_FALSE(Active("OptionsMenu"));
    Click("OptionsButton");
    EXPECT_TRUE(Active("OptionsMenu")) << "and the options open again from there";
    EXPECT_FALSE(Active("PausedButtons"));
}

// The pause menu says it is paused and offers to resume; after the finish, as the end menu beside the
// results, it offers the rest only: the run is over.
TEST_F(RaceMenusTest, TheEndMenuHasNeitherThePauseTitleNorResume) {
    ASSERT_NE(session, nullptr);
    Click("PauseButton");
    EXPECT_TRUE(TitleShown());
    EXPECT_TRUE(Active("ResumeButton"));
    Click("ResumeButton");

    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    Click("ContinueButton");
    StepFrames(64 * 3);  // the 2 s finish wait
    ASSERT_TRUE(Active("PausedButtons")) << "the end menu";
    EXPECT_FALSE(TitleShown());
    EXPECT_FALSE(Active("ResumeButton"));
    for (const char* button : {"RestartButton", "MainMenuButton", "OptionsButton", "CameraButton"})
        EXPECT_TRUE(Active(button)) << button;
}

// Once the run has ended there is no pause to toggle: the pause button goes with the crash, and Escape,
// pressed as often as a player likes, neither closes the end menu nor lets the ended race run on.
TEST_F(RaceMenusTest, AfterTheRunEscapeNeitherClosesTheEndMenuNorUnfreezesTheRace) {
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(Active("PauseButton"));
    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    StepFrames(1);
    EXPECT_FALSE(Active("PauseButton")) << "on the crash screen";
    Click("ContinueButton");
    StepFrames(64 * 3);  // the 2 s finish wait
    ASSERT_TRUE(Active("MainMenuButton")) << "the end menu";
    for (int press = 0; press < 3; ++press) {
        platform::Input::PressKey(platform::Key::Escape);
        StepFrames(1);
        platform::Input::ReleaseKey(platform::Key::Escape);
        StepFrames(1);
        EXPECT_TRUE(Active("MainMenuButton")) << "after " << press + 1 << " presses";
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f) << "after " << press + 1 << " presses";
    }
    EXPECT_FALSE(Active("PauseButton"));
}

// The crash screen and the results' title say what ended the run: only a hard hit is a crash; a time
// attack runs out of time and a bomb goes off.
TEST_F(RaceMenusTest, TheCrashScreenAndTheResultsSayWhatEndedTheRun) {
    struct Case {
        const char* name;
        std::function<void(TZ_GamePlayHandler&, TZ_PlayerHandler&)> end;
        const char* screen;
        const char* results;
    };
    const std::vector<Case> cases = {
        {"a hard hit", [](TZ_GamePlayHandler&, TZ_PlayerHandler& player) { player.GameOver(); }, "CRASHED!",
         "CRASHED"},
        {"the time attack's clock",
         [](TZ_GamePlayHandler& race, TZ_PlayerHandler& player) {
             race.mode = TZ_GamePlayHandler::Mode::TimeAttack;
             player.timeLeft = 0.01f;
         },
         "TIME UP!", "TIME UP"},
        {"the bomb",
         [](TZ_GamePlayHandler& race, TZ_PlayerHandler& player) {
             race.mode = TZ_GamePlayHandler::Mode::Bomb;
             player.bombTriggered = true;
             player.bombHealth = 0.01f;
         },
         "BOOM!", "BOOM"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        engine.Scenes().LoadScene("MenusRace");
        StepFrames(2);
        session = TZ_GamePlayHandler::Instance();
        ASSERT_NE(session, nullptr);
        StepFrames(64 * 5);  // through the countdown
        ASSERT_TRUE(session->gameStarted);
        row.end(*session, *session->player);
        for (int frame = 0; frame < 64 && !Active("ContinueButton"); ++frame) StepFrames(1);
        ASSERT_TRUE(Active("ContinueButton")) << "the crash screen";
        EXPECT_EQ(platform::GameObject::Find("CrashedText")->GetComponent<platform::Text>()->text(),
                  row.screen);
        StepFrames(64);  // the results come 1 s of real time later
        ASSERT_TRUE(Active("NEW3XOFFER"));
        EXPECT_EQ(menus.results->winOrLoseText->text(), row.results);
    }
}

// Every amount the results offer shows stands on a line with a caption that says what it is, the
// tripled earnings the video would pay as much as the run's own lines: a bare big number reads as
// the run's pay.
TEST_F(RaceMenusTest, EveryAmountOfTheResultsHasItsCaptionOnItsLine) {
    ASSERT_NE(session, nullptr);
    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    StepFrames(64 * 3);  // the results are up and their lines have slid in
    const platform::GameObject* offer = platform::GameObject::Find("NEW3XOFFER");
    ASSERT_NE(offer, nullptr);
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789.,") == std::string::npos;
    };
    std::vector<const platform::Text*> captions;
    std::vector<const platform::Text*> amounts;
    for (const platform::Text* label : offer->GetComponentsInChildren<platform::Text>()) {
        if (label->transform().parent()->gameObject().GetComponent<platform::Button>() != nullptr) continue;
        (isNumber(label->text()) ? amounts : captions).push_back(label);
    }
    ASSERT_GE(amounts.size(), 7u);
    const auto rect = [](const platform::Text* label) {
        return label->GetComponent<platform::RectTransform>()->screenRect();
    };
    for (const platform::Text* amount : amounts) {
        const platform::Rect at = rect(amount);
        bool captioned = false;
        for (const platform::Text* caption : captions) {
            const platform::Rect of = rect(caption);
            captioned |= of.max.x <= at.min.x + 1.0f && of.min.y < at.max.y && of.max.y > at.min.y;
        }
        EXPECT_TRUE(captioned) << amount->gameObject().name() << " (" << amount->text() << ")";
    }
}

}  // namespace
}  // namespace race_testing

}  // namespace game
