#include "platform/ui/Image.h"

#include "AdSceneTest.h"

namespace scenes::ad_testing {
namespace {

using GarageAdFlowTest = AdSceneTest;

// What a press on `name`'s middle lands on, and how much of it is drawn.
struct AtButton {
    bool pressable = false;
    float drawn = 0.0f;
};
AtButton Look(const char* name) {
    const platform::GameObject* button = platform::GameObject::Find(name);
    if (button == nullptr) return {};
    const platform::Vec2 middle = button->GetComponent<platform::RectTransform>()->ShownPoint({0.5f, 0.5f});
    const platform::Graphic* hit = platform::EventSystem::Current().Raycast(middle);
    return {hit != nullptr && hit->transform().IsChildOf(button->transform()),
            button->GetComponent<platform::Image>()->visibleAlpha()};
}

// The garage's staged ad takes the whole menu away while the screen fades round it: every button of
// the top bar goes with it, privacy as much as options, and all come back once the ad has closed.
TEST_F(GarageAdFlowTest, TheStagedAdTakesEveryMenuButtonAwayUntilItHasClosed) {
    OpenMainMenu();
    LoadInterstitial();
    for (const char* name : {"PrivacyButton", "OptionsButton"}) {
        EXPECT_TRUE(Look(name).pressable) << name;
        EXPECT_EQ(Look(name).drawn, 1.0f) << name;
    }
    for (int press = 0; press < 7; ++press) Tap("NextCar");
    ASSERT_TRUE(
        StepUntil([this] { return InterstitialShows() == std::vector<std::string>{"CarSelection"}; }, 5.0));
    for (const char* name : {"PrivacyButton", "OptionsButton"}) {
        EXPECT_FALSE(Look(name).pressable) << name << " while the ad is asked for";
        EXPECT_EQ(Look(name).drawn, 0.0f) << name << " while the ad is asked for";
    }

    InterstitialDisplayed("CarSelection");
    StepFrames(2);
    InterstitialClosed("CarSelection");
    ASSERT_TRUE(StepUntil([] { return Look("OptionsButton").pressable; }, 10.0)) << "the menu is back";
    EXPECT_TRUE(Look("PrivacyButton").pressable);
    EXPECT_EQ(Look("PrivacyButton").drawn, 1.0f);
    Tap("PrivacyButton");
    EXPECT_TRUE(Shown("PrivacyScreen"));
}

}  // namespace
}  // namespace scenes::ad_testing
