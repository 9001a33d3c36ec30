/*
 * Simulates key presses and counts the clicks they cause on the button beside the key component.
 * Key state is changed first and a frame is stepped afterwards, because the component reacts
 * during the frame. A click needs a fresh press, so a key must be released for a frame before it
 * can count again.
 */
#include "game/TZ_UIKeyEnter.h"
#include "platform/device/Input.h"

#include "tests/support/HudTestSupport.h"
#include <gtest/gtest.h>

namespace game {

namespace {

class TZ_UIKeyEnterTest : public hud_testing::HudTest {
  protected:
    TZ_UIKeyEnterTest() {
        platform::GameObject& object = platform::GameObject::Create("Restart");
        button = &object.AddComponent<platform::Button>();
        keyEnter = &object.AddComponent<TZ_UIKeyEnter>();
        button->onClick().Subscribe([this] { ++clicks; });
    }

    platform::Button* button = nullptr;
    TZ_UIKeyEnter* keyEnter = nullptr;
    int clicks = 0;
};

TEST_F(TZ_UIKeyEnterTest, PressesItsButtonOnceInTheFrameTheKeyGoesDown) {
    StepFrames(1);
    EXPECT_EQ(keyEnter->button.Get(), button) << "taken from its own object when it starts";

    for (const platform::Key key : {platform::Key::Return, platform::Key::KeypadEnter}) {
        const int before = clicks;
        platform::Input::PressKey(key);
        StepFrames(1);
        EXPECT_EQ(clicks, before + 1);
        StepFrames(5);
        EXPECT_EQ(clicks, before + 1) << "held down, it presses only once";
        platform::Input::ReleaseKey(key);
        StepFrames(1);
    }
    platform::Input::PressKey(platform::Key::Space);
    StepFrames(1);
    EXPECT_EQ(clicks, 2) << "other keys do nothing";
}

TEST_F(TZ_UIKeyEnterTest, TheNamedInputAndTheButtonsStateDecide) {
    // With this name the component listens to Escape and no longer to Return.
    keyEnter->inputName = "Cancel";
    StepFrames(1);
    platform::Input::PressKey(platform::Key::Return);
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
    platform::Input::PressKey(platform::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(clicks, 1);

    // A button the player cannot press is not pressed by the key either.
    button->SetInteractable(false);
    // Escape is still down from the step above. Without this release and its own frame the next
    // press would not be a new one, and the unchanged count would say nothing about the disabled
    // button.
    platform::Input::ReleaseKey(platform::Key::Escape);
    StepFrames(1);
    platform::Input::PressKey(platform::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

}  // namespace game
