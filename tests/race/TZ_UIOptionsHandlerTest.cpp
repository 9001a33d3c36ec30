/*
 * Runs the pause menu together with a real race session and checks what a press does to the menu
 * objects, the session's paused flag, the time scale and the audio. The fixture builds the session
 * first, then a menu tree whose root sleeps until the handler's fields are filled, and steps one
 * frame before a test begins. The tests call the handler's button methods directly and read the
 * results from shared engine state.
 */
#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "race/TZ_UIOptionsHandler.h"

#include "tests/support/RaceTestSupport.h"

namespace game {

namespace race_testing {
namespace {

class TZ_UIOptionsHandlerTest : public GameEngineTest {
  protected:
    TZ_UIOptionsHandlerTest() : GameEngineTest() {
        session = &platform::GameObject::Create("Session").AddComponent<TZ_GamePlayHandler>();
        platform::GameObject& root = platform::GameObject::Create("Pause");
        platform::GameObject& pausedMenu = Child(root, "PausedMenu");
        platform::GameObject& buttons = Child(pausedMenu, "PausedButtons");
        platform::GameObject& options = Child(pausedMenu, "OptionsMenu");
        platform::GameObject& restart = Child(buttons, "Restart");
        root.SetActive(false);  // fields first, then the menu wakes
        menu = &root.AddComponent<TZ_UIOptionsHandler>();
        menu->pausedMenu = pausedMenu;
        menu->pausedButtons = buttons;
        menu->optionsMenu = options;
        menu->restartButton = restart;
        root.SetActive(true);
        engine.Step(kFrame);
    }

    // Children start switched off themselves, so a later activeSelf of true shows that the code
    // under test turned them on.
    static platform::GameObject& Child(platform::GameObject& parent, const char* name) {
        platform::GameObject& child = platform::GameObject::Create(name);
        child.transform().SetParent(&parent.transform(), false);
        child.SetActive(false);
        return child;
    }

    // activeSelf reads an object's own flag and ignores its parents, so both levels are checked.
    // With the options open the buttons are off and this is false.
    bool Shown() const { return menu->pausedMenu->activeSelf() && menu->pausedButtons->activeSelf(); }

    TZ_GamePlayHandler* session = nullptr;
    TZ_UIOptionsHandler* menu = nullptr;
};

TEST_F(TZ_UIOptionsHandlerTest, TheResumeButtonTogglesPauseAndResume) {
    EXPECT_TRUE(menu->restartButton->activeSelf()) << "shown when the menu is enabled";
    // The first press on a running race pauses it: the session's operation is a toggle.
    for (const bool paused : {true, false, true, false}) {
        menu->ResumeGame();
        EXPECT_EQ(session->paused, paused);
        EXPECT_EQ(Shown(), paused);
        EXPECT_EQ(platform::Time::TimeScale(), paused ? 0.0f : 1.0f);
        EXPECT_EQ(platform::AudioListener::Paused(), paused);
    }
}

TEST_F(TZ_UIOptionsHandlerTest, AfterTheFinishTheFirstResumePressKeepsTheEndMenu) {
    session->FinishRace();
    EXPECT_TRUE(Shown());
    menu->ResumeGame();  // the finish left the session's flag unpaused: this press pauses again
    EXPECT_TRUE(Shown());
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
}

TEST_F(TZ_UIOptionsHandlerTest, OptionsSwapWithTheButtonsAndStayOpenOverAResume) {
    menu->ResumeGame();
    menu->OptionsMenu(true);
    EXPECT_TRUE(menu->optionsMenu->activeSelf());
    EXPECT_FALSE(menu->pausedButtons->activeSelf());
    menu->OptionsMenu(false);
    EXPECT_FALSE(menu->optionsMenu->activeSelf());
    EXPECT_TRUE(menu->pausedButtons->activeSelf());
    // Resuming with the options open hides the parent menu but leaves the options object's own
    // flag on.
    menu->OptionsMenu(true);
    menu->ResumeGame();
    EXPECT_TRUE(menu->optionsMenu->activeSelf());
    EXPECT_FALSE(menu->pausedMenu->activeSelf());
}

TEST_F(TZ_UIOptionsHandlerTest, TheMainMenuButtonLeavesTheRequestForTheReturnInterstitial) {
    menu->MainMenu();
    // The request is already stored before the frame that switches scenes, so it can be read once
    // the old scene is gone.
    EXPECT_EQ(engine.Preferences().GetInt("PendingMainMenuInter", 0), 1);
    engine.Step(kFrame);
    EXPECT_EQ(engine.Scenes().ActiveScene().buildIndex, 1);
}

TEST_F(TZ_UIOptionsHandlerTest, ADisabledMenuIgnoresThePause) {
    menu->SetEnabled(false);
    // Neither the menu nor the time scale reacts, which shows that stopping time depends on the
    // enabled handler answering the session's pause.
    session->Paused();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace race_testing

}  // namespace game
