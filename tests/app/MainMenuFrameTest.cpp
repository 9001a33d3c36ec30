/*
 * Draws the main menu in a window and judges the pictures: the car in its paint, the coin balance,
 * and the daily reward popup that covers both on a first visit. What a label draws is found by
 * shooting the frame with and without its text and comparing the two. Colours read from a picture
 * run from 0 to 255 and are divided by 255 to compare them with the engine's colours from 0 to 1.
 */
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/MainMenuScene.h"

#include "tests/app/WindowTestSupport.h"

namespace window_test {
namespace {

using MainMenuFrameTest = WindowFixture;

TEST_F(MainMenuFrameTest, TheMainMenuShowsTheShowroomCarAndTheCoinBalance) {
    game::TZ_API::AddCurrency(123456);
    // Without this the daily reward popup would open over the showroom, as the next test shows,
    // and dim the car.
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(120);  // the camera glides into its orbit
    const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->currentCar);
    const platform::GameObject& car = handler->currentCar->gameObject();
    const platform::Picture frame = Shoot("main_menu");

    // The car on display, in its paint, where the showroom camera looks.
    ExpectBodyPaintOnScreen(frame, car);

    // The coin balance is drawn inside its rectangle, and nowhere else.
    platform::Text& balance = *handler->currency;
    EXPECT_EQ(balance.text(), "123456");
    // The text is the one thing changed between the two shots, so any difference beyond the
    // tolerance has to lie in the label's rectangle.
    balance.SetText("");
    const platform::Picture withoutBalance = Shoot("main_menu_without_balance");
    balance.SetText("123456");
    ExpectChangeOnlyInside(frame, withoutBalance,
                           balance.gameObject().GetComponent<platform::RectTransform>()->screenRect(), 0.03f);
}

TEST_F(MainMenuFrameTest, TheFirstVisitOpensTheDailyRewardOverTheShowroomUntilItIsClaimed) {
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(120);
    const auto* carousel = platform::FindObjectOfType<game::DailyRewardCarousel>();
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(carousel->rewardUI->activeInHierarchy());
    const platform::Picture popup = Shoot("daily_reward");

    // Today's card carries its rarity banner in the banner's colour, over the dimmed showroom.
    const platform::Rect banner =
        carousel->centerRarityBanner->gameObject().GetComponent<platform::RectTransform>()->screenRect();
    // The area is drawn in by 4 pixels on each side, so that blended edge pixels do not shift the
    // mean.
    const Rgb shown = Mean(popup, {banner.min + platform::Vec2(4.0f), banner.max - platform::Vec2(4.0f)});
    const platform::Color expected = carousel->rewards.front().rarityColor;
    EXPECT_NEAR(shown.r / 255.0f, expected.r, 0.1f);
    EXPECT_NEAR(shown.g / 255.0f, expected.g, 0.1f);
    EXPECT_NEAR(shown.b / 255.0f, expected.b, 0.1f);

    // The popup takes every press meant for the menu, the privacy button's canvas included.
    for (const char* covered : {"PrivacyButton", "OptionsButton"}) {
        const platform::GameObject* button = platform::GameObject::Find(covered);
        ASSERT_NE(button, nullptr) << covered;
        const platform::Rect area = button->GetComponent<platform::RectTransform>()->screenRect();
        // The ray goes through the middle of the button and has to meet the popup's backdrop
        // first, or a press there would reach the menu.
        const platform::Graphic* hit = platform::EventSystem::Current().Raycast((area.min + area.max) * 0.5f);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name(), "Backdrop") << covered;
    }

    carousel->claimButton->Click();
    // The claim needs frames to take effect before the menu is shot again.
    Frames(2);
    const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    ASSERT_NE(handler, nullptr);
    const platform::GameObject& car = handler->currentCar->gameObject();
    ExpectBodyPaintOnScreen(Shoot("daily_reward_claimed"), car);
    EXPECT_GT(Mean(Shoot("after_claim")).luminance(), Mean(popup).luminance()) << "the backdrop is gone";
}

}  // namespace
}  // namespace window_test
