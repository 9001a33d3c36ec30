#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailyRewardCarousel.h"
#include "rewards/RewardRevealAnimator.h"
#include "scenes/BootScene.h"
#include "scenes/GameIcons.h"
#include "scenes/MainMenuScene.h"

#include "tests/app/WindowTestSupport.h"

#include <SDL.h>
#include <algorithm>
#include <functional>

namespace window_test {
namespace {

using platform::Rect;
using platform::Vec2;

// The main menu as a player sees its moving widgets and its icons.
class WidgetsAndIconsFrameTest : public WindowFixture {
  protected:
    static const platform::RectTransform& RectOf(const char* name) {
        const platform::GameObject* object = platform::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<platform::RectTransform>();
    }

    // Steps frames until `done` holds (at most ten seconds of them).
    void FramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) Frames(1);
        ASSERT_TRUE(done());
    }
};

// How much of a pixel is the button blue of the main menu (the sky behind is far lighter).
float ButtonBlue(platform::Picture::Pixel pixel) {
    return pixel.r < 110 && pixel.b > 170 ? 1.0f : 0.0f;
}

// How much of a pixel is the accent yellow (white text and the dark panel are not).
float Yellow(platform::Picture::Pixel pixel) {
    return std::clamp((static_cast<float>(pixel.r) - static_cast<float>(pixel.b)) / 220.0f, 0.0f, 1.0f);
}

// The height of a yellow top edge in a column, to a fraction of a pixel: rows from `from` up are
// counted by how yellow they are (the caption keeps clear of the button's top).
float TopEdge(const platform::Picture& picture, int x, int from) {
    float edge = static_cast<float>(from);
    for (int y = from; y < from + 14; ++y) edge += Yellow(picture.At(x, y));
    return edge;
}

struct Line {
    float slope = 0.0f;
    float worstMiss = 0.0f;  // the largest distance of a point from the line
};

// The straight line nearest to the points (least squares).
Line Fit(const std::vector<Vec2>& points) {
    float meanX = 0.0f;
    float meanY = 0.0f;
    for (const Vec2& point : points) {
        meanX += point.x / static_cast<float>(points.size());
        meanY += point.y / static_cast<float>(points.size());
    }
    float xy = 0.0f;
    float xx = 0.0f;
    for (const Vec2& point : points) {
        xy += (point.x - meanX) * (point.y - meanY);
        xx += (point.x - meanX) * (point.x - meanX);
    }
    Line line{xx > 0.0f ? xy / xx : 0.0f, 0.0f};
    for (const Vec2& point : points)
        line.worstMiss = std::max(line.worstMiss, std::abs(meanY + line.slope * (point.x - meanX) - point.y));
    return line;
}

// The left and right ends of what shows `ink` on a row, between two columns.
std::pair<int, int> RowSpan(const platform::Picture& picture, int y, int fromX, int toX,
                            float (*ink)(platform::Picture::Pixel)) {
    int left = toX;
    int right = fromX;
    for (int x = fromX; x < toX; ++x) {
        if (ink(picture.At(x, y)) < 0.5f) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
    }
    return {left, right};
}

TEST_F(WidgetsAndIconsFrameTest, TheFullRewardButtonWobblesAsOneButton) {
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(60);
    const platform::GameObject* button = platform::GameObject::Find("ClaimDoubleButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    const Rect laidOut = button->GetComponent<platform::RectTransform>()->screenRect();
    const auto angle = [button] {
        return platform::math::DeltaAngle(0.0f, button->transform().localEulerAngles().z);
    };
    // The top edge along the button, at a moment turned one way and at one turned the other way.
    const auto topEdge = [&laidOut](const platform::Picture& shot) {
        std::vector<Vec2> points;
        for (int x = static_cast<int>(laidOut.min.x) + 4; x < static_cast<int>(laidOut.max.x) - 4; x += 3)
            points.push_back({static_cast<float>(x), TopEdge(shot, x, static_cast<int>(laidOut.max.y) - 6)});
        return Fit(points);
    };
    FramesUntil([&] { return angle() > 0.7f; });
    const Line up = topEdge(Shoot("daily_reward_button_turned_left"));
    FramesUntil([&] { return angle() < -0.7f; });
    const Line down = topEdge(Shoot("daily_reward_button_turned_right"));

    // Turned by more than 0.7 degrees: the edge climbs (then falls) by more than 1.7 pixels over
    // the button's 150 or so, ...
    const float length = laidOut.size().x;
    EXPECT_GT(up.slope * length, 1.7f);
    EXPECT_LT(down.slope * length, -1.7f);
    // ... in one straight smooth edge: no steps of a pixel where one rectangle would end and another begin.
    EXPECT_LT(up.worstMiss, 0.3f);
    EXPECT_LT(down.worstMiss, 0.3f);
}

TEST_F(WidgetsAndIconsFrameTest, TheCarArrowsPulseAndTheNextArrowSlidesWhereItIsPressed) {
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(2);
    const Rect previous = RectOf("PreviousCar").screenRect();
    const int previousRow = static_cast<int>(previous.center().y);
    const auto width = [&](const platform::Picture& shot) {
        const auto [from, to] = RowSpan(shot, previousRow, static_cast<int>(previous.min.x) - 10,
                                        static_cast<int>(previous.max.x) + 10, ButtonBlue);
        return static_cast<float>(to - from);
    };
    // The next arrow's middle, on a row through it.
    const auto nextMiddle = [](const platform::Picture& shot) {
        const auto [from, to] = RowSpan(shot, kHeight / 2, kWidth / 2, kWidth, ButtonBlue);
        return 0.5f * static_cast<float>(from + to);
    };
    const platform::Picture start = Shoot("main_menu_arrows_start");
    Frames(60);  // 1 s: the next arrow has slid out and rests there
    const platform::Picture slid = Shoot("main_menu_arrow_slid");
    Frames(60);  // 2 s: back in place
    const platform::Picture back = Shoot("main_menu_arrow_back");
    // Out by 25 canvas units (a third of a pixel each at this size), and back.
    EXPECT_NEAR(nextMiddle(start) - nextMiddle(slid), 25.0f / 3.0f, 1.5f);
    EXPECT_NEAR(nextMiddle(back), nextMiddle(start), 1.0f);

    // The pulse: full size at first, 12 percent smaller after its shrink of about 4.2 s (and during
    // its rest), grown back by 9.3 s.
    EXPECT_NEAR(width(start), previous.size().x, 1.5f);
    Frames(150);  // 4.5 s
    EXPECT_NEAR(width(Shoot("main_menu_arrow_shrunk")), previous.size().x * 0.88f, 1.5f);
    Frames(282);  // 9.2 s, the next arrow slid out again
    const platform::Picture grown = Shoot("main_menu_arrow_grown");
    EXPECT_NEAR(width(grown), previous.size().x, 1.5f);

    // A press where the slid-out arrow shows, left of where it rests, takes the showroom to the next car.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = static_cast<int>(nextMiddle(grown) - 0.4f * previous.size().x);
    press.button.y = kHeight / 2;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    Frames(2);
    const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->carIndex, 1);
}

TEST_F(WidgetsAndIconsFrameTest, RewardCardsShowTheirIconsAndTheRevealCardTurns) {
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(60);
    auto* carousel = platform::FindObjectOfType<game::DailyRewardCarousel>();
    ASSERT_NE(carousel, nullptr);
    const platform::Picture popup = Shoot("daily_reward_icons");
    const auto iconColour = [&popup](const platform::Image& icon) {
        const Rect area = icon.GetComponent<platform::RectTransform>()->screenRect();
        const Vec2 inset = area.size() * 0.25f;
        return Mean(popup, {area.min + inset, area.max - inset});
    };

    // Day 1 pays coins: gold. Day 7 (the previous card, the ladder wraps) is a red car on the dark card.
    const Rgb coins = iconColour(*carousel->centerIcon);
    EXPECT_GT(coins.r, 150.0f);
    EXPECT_GT(coins.r, coins.b + 80.0f);
    EXPECT_GT(coins.g, coins.b + 40.0f);
    const Rgb car = iconColour(*carousel->prevIcon);
    EXPECT_GT(car.r, car.g + 30.0f);
    EXPECT_GT(car.r, car.b + 30.0f);
    // The rarity's icon in the corner: the legendary crown is gold, the common stone grey.
    const platform::Image* crown = carousel->prevRarityBanner->transform()
                                       .parent()
                                       ->Find("RarityIcon")
                                       ->gameObject()
                                       .GetComponent<platform::Image>();
    ASSERT_TRUE(crown->isActiveAndEnabled());
    EXPECT_EQ(crown->spriteName(), "rarity_legendary");
    const Rgb crownColour = iconColour(*crown);
    EXPECT_GT(crownColour.r, crownColour.b + 60.0f);

    // The full reward's card spins twice about its vertical axis: a moment after the claim it shows
    // almost edge-on, narrow; when the spin is over it stands full width.
    carousel->ClaimReward(true);
    const platform::Image& prize = *carousel->rewardDetailsIcon;
    EXPECT_EQ(prize.spriteName(), scenes::icons::kCoinsSmall);
    const Rect prizeArea = prize.GetComponent<platform::RectTransform>()->screenRect();
    const auto goldShown = [&prizeArea](const platform::Picture& shot) {
        float gold = 0.0f;
        for (int y = static_cast<int>(prizeArea.min.y); y < static_cast<int>(prizeArea.max.y); ++y) {
            for (int x = static_cast<int>(prizeArea.min.x); x < static_cast<int>(prizeArea.max.x); ++x)
                gold += Yellow(shot.At(x, y));
        }
        return gold;
    };
    const platform::Transform& card = carousel->rewardRevealAnimator->cardRoot->transform();
    FramesUntil([&card] { return std::abs((card.localRotation() * platform::Vec3{1, 0, 0}).x) < 0.25f; });
    const platform::Picture edgeOn = Shoot("daily_reward_reveal_turning");
    Frames(150);
    const platform::Picture settled = Shoot("daily_reward_reveal");
    EXPECT_GT(goldShown(settled), 0.2f * prizeArea.size().x * prizeArea.size().y) << "the coins, face on";
    EXPECT_LT(goldShown(edgeOn), 0.3f * goldShown(settled));
}

TEST_F(WidgetsAndIconsFrameTest, TheCustomisationCategoriesCarryTheirIcons) {
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(2);
    const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
    ASSERT_NE(handler, nullptr);
    handler->customizeCarButton->GetComponent<platform::Button>()->Click();
    Frames(2);
    const platform::Picture shot = Shoot("customisation_categories");
    // The colour at a point of a category's icon (fractions of its square from the bottom-left).
    const auto iconColour = [&shot](const char* category, Vec2 at) {
        const platform::Transform* icon = platform::GameObject::Find(category)->transform().Find("Icon");
        EXPECT_NE(icon, nullptr) << category;
        const Rect area = icon->gameObject().GetComponent<platform::RectTransform>()->screenRect();
        return Mean(shot, Around(area.min + at * area.size(), 1.0f));
    };
    // The wheel's tyre and the gauge's face are dark, the paint's middle drop is yellow: not the plain
    // colour of the buttons.
    EXPECT_LT(iconColour("WHEELS", {0.5f, 0.9f}).luminance(), 90.0f);
    EXPECT_LT(iconColour("UPGRADES", {0.5f, 0.62f}).luminance(), 90.0f);
    const Rgb paint = iconColour("PAINT", {0.54f, 0.42f});
    EXPECT_GT(paint.r, paint.b + 100.0f);
    EXPECT_GT(paint.g, paint.b + 80.0f);
}

TEST_F(WidgetsAndIconsFrameTest, TheLoadingSpinnerTurns) {
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kBootScene);
    Frames(90);  // the consent dialog
    platform::GameObject::Find("AcceptButton")->GetComponent<platform::Button>()->Click();
    Frames(30);
    const Rect spinner = RectOf("Spinner").screenRect();
    const platform::Picture first = Shoot("boot_spinner");
    Frames(15);  // a quarter of a second: 12.5 degrees at 50 a second
    const platform::Picture later = Shoot("boot_spinner_later");
    // Its corners have moved, within the circle they turn in; nothing else on the screen has.
    const float reach = spinner.size().x * 0.21f + 2.0f;
    ExpectChangeOnlyInside(first, later, {spinner.min - Vec2(reach), spinner.max + Vec2(reach)}, 0.04f);
}

}  // namespace
}  // namespace window_test
