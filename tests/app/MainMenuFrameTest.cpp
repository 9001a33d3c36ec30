#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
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
    // Today's daily reward was claimed earlier, so its popup stays closed over the showroom.
    platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
    platform::Preferences().SetString(game::DailyRewardCarousel::kTimeKey,
                                      platform::DeviceCalendar::CurrentCulture().FormatDateTime(
                                          platform::DeviceCalendar::Clock().Now().AddHours(-1)));
    platform::Preferences().SetInt(game::DailyRewardCarousel::kOpenedKey, 1);
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(120);  // the camera glides into its orbit
    const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->currentCar);
    const platform::GameObject& car = handler->currentCar->gameObject();
    const platform::Picture frame = Shoot("main_menu");

    // The car on display, in its paint, where the showroom camera looks.
    ExpectBodyPaintAt(frame, car, OnScreen(car.transform().position()));

    // The coin balance is drawn inside its rectangle, and nowhere else.
    platform::Text& balance = *handler->currency;
    EXPECT_EQ(balance.text(), "123456");
    balance.SetText("");
    const platform::Picture withoutBalance = Shoot("main_menu_without_balance");
    balance.SetText("123456");
    ExpectChangeOnlyInside(frame, withoutBalance,
                           balance.gameObject().GetComponent<platform::RectTransform>()->screenRect(), 0.03f);
}

}  // namespace
}  // namespace window_test
