/*
 * Walks one path from first launch to the privacy screen and checks it by screenshot and by scene
 * state. Expected places come from the live objects' own screen rectangles, looked up by name, so
 * they are read while the screen that holds them is up. Each step needs the one before: accepting
 * consent leads to the loading screen, then the menu, whose privacy button opens the screen that
 * must show the answer.
 */
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/UiKit.h"
#include "startup/PrivacyPolicy.h"

#include "tests/app/WindowTestSupport.h"

namespace window_test {
namespace {

using BootFrameTest = WindowFixture;

// A missing object records a failure and gives an empty rectangle, so the caller goes on without
// touching a null pointer.
platform::Rect RectOf(const char* name) {
    const platform::GameObject* object = platform::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? object->GetComponent<platform::RectTransform>()->screenRect()
                             : platform::Rect{};
}

// The fatal assertion returns from this helper only; the calling test carries on to its next line.
void Press(const char* name) {
    platform::GameObject* object = platform::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<platform::Button>()->Click();
}

// A region shows a colour when its mean is within `tolerance` of it in every channel.
void ExpectColour(const platform::Picture& picture, platform::Rect area, platform::Color colour,
                  float tolerance = 0.1f) {
    // Three pixels are trimmed from each side to keep blended edges out of the mean, so the area
    // must be more than six pixels wide and high.
    const Rgb mean = Mean(picture, {area.min + platform::Vec2(3.0f), area.max - platform::Vec2(3.0f)});
    EXPECT_NEAR(mean.r / 255.0f, colour.r, tolerance);
    EXPECT_NEAR(mean.g / 255.0f, colour.g, tolerance);
    EXPECT_NEAR(mean.b / 255.0f, colour.b, tolerance);
}

TEST_F(BootFrameTest,
       TheFirstLaunchAsksForConsentThenLoadsBehindTheSpinnerAndThePrivacyScreenShowsTheAnswer) {
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kBootScene);
    Frames(90);  // the hosted services answer
    const platform::Picture dialog = Shoot("boot_consent");
    ExpectColour(dialog, RectOf("AcceptButton"), scenes::ui::kAccent);
    ExpectColour(dialog, RectOf("DeclineButton"), scenes::ui::kButton);

    Press("AcceptButton");
    Frames(30);
    const platform::Picture loading = Shoot("boot_loading");
    ExpectColour(loading, RectOf("Spinner"), scenes::ui::kAccent, 0.2f);
    EXPECT_LT(Mean(loading).luminance(), 40.0f) << "the dark loading screen covers the boot";

    Frames(8 * 60);  // no ad is ready: the gate hands over by its cap
    ASSERT_EQ(engine_->Scenes().ActiveScene().name, scenes::kMainMenuScene);
    EXPECT_EQ(platform::GameObject::Find("LoadingScreen_Persistent"), nullptr);
    Press("PrivacyButton");
    Frames(2);
    const auto* policy = platform::FindObjectOfType<game::PrivacyPolicy>();
    ASSERT_NE(policy, nullptr);
    platform::Text& status = *policy->ConsentStatus;
    EXPECT_EQ(status.text(), game::PrivacyPolicy::kConsented);
    const platform::Picture screen = Shoot("privacy_screen");
    // With the text blanked, whatever differs between the two pictures is the status itself, which
    // shows that it was drawn and where.
    status.SetText("");
    const platform::Picture withoutStatus = Shoot("privacy_screen_without_status");
    ExpectChangeOnlyInside(screen, withoutStatus,
                           status.gameObject().GetComponent<platform::RectTransform>()->screenRect(), 0.03f);
}

}  // namespace
}  // namespace window_test
