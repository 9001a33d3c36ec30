/*
 * Walks through the garage, the shops, the options and the results as a player would, by clicks at
 * screen positions, and checks the pictures taken on the way. Elements are addressed by their path
 * in the object tree, so renaming or moving one in the scenes breaks the path here. After a click
 * some frames have to run before the screen shows its effect. Labels are judged by the contrast
 * measured in the picture, boxes and tiles by their mean colour.
 */
#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "race/TZ_UIGameOverPanel.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"
#include "scenes/UiKit.h"

#include "tests/app/WindowTestSupport.h"

#include <array>
#include <cmath>
#include <string>

namespace window_test {
namespace {

using platform::GameObject;

// The screens a player reads most, at 1280 x 720 and 640 x 360, kept as screenshots (the small ones
// named with their size): the customisation screen with
// each category open, a shop with a bought item among items for sale, and the results.
class ScreensFrameTest : public SizedWindowFixture {
  protected:
    // The part before the first slash names the root object, and the rest is looked up below it:
    // TZ_MainMenuCanvas/CarSelection/Customize looks for CarSelection/Customize under
    // TZ_MainMenuCanvas. A path needs at least one slash, since without one the whole name would
    // be looked up below itself.
    static GameObject& At(const std::string& path) {
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        platform::Transform* found =
            root != nullptr ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        // Throwing ends the test with the path in its message; an EXPECT would go on, with no
        // object to return a reference to.
        if (found == nullptr) throw std::runtime_error("nothing at " + path);
        return found->gameObject();
    }
    static platform::Rect RectOf(const std::string& path) {
        return At(path).GetComponent<platform::RectTransform>()->screenRect();
    }

    // A click where the player's pointer lands on the element, then the frames it takes to show.
    void Press(const std::string& path, int frames = 10) {
        platform::EventSystem::Current().Click(RectOf(path).center());
        Frames(frames);
    }

    void OpenGarage() {
        // An unclaimed daily reward would open its popup over the garage and take the presses
        // meant for the menu.
        ClaimTodaysDailyRewardEarlier();
        engine_->Scenes().LoadScene(scenes::kMainMenuScene);
        Frames(120);
    }

    // Every label shown under `root` stands out from what it is drawn on (one slid off the screen is not
    // shown).
    static void ExpectLabelsRead(const platform::Picture& picture, const GameObject& root) {
        const platform::Rect screen{{},
                                    {static_cast<float>(picture.width), static_cast<float>(picture.height)}};
        for (const platform::Text* label : root.GetComponentsInChildren<platform::Text>()) {
            // Labels that are empty or fully transparent draw nothing that could be measured.
            if (label->text().empty() || label->visibleAlpha() <= 0.0f) continue;
            // The same fit and placement as for drawing give the block that the text itself takes
            // up, which can be much smaller than the label's rectangle.
            const platform::FittedText fit = platform::FitLabel(platform::Font::Bundled(), *label);
            const platform::Rect block = platform::PlaceText(
                label->GetComponent<platform::RectTransform>()->screenRect(), fit.size, label->alignment());
            // Only a block that lies wholly outside is skipped: in a picture 1280 wide, one that
            // starts at x = 1280 is left out, while one that starts at 1270 is still measured.
            if (block.max.x <= screen.min.x || block.min.x >= screen.max.x || block.max.y <= screen.min.y ||
                block.min.y >= screen.max.y)
                continue;
            // 4.5 to 1 is the contrast that the WCAG guidelines ask for text of normal size.
            EXPECT_GE(InkContrast(picture, block), 4.5f)
                << label->gameObject().name() << " \"" << label->text() << "\" under " << root.name();
        }
    }
};

TEST_P(ScreensFrameTest, EachCustomisationPanelReadsBesideTheCarItDresses) {
    game::TZ_API::AddCurrency(20000);
    OpenGarage();
    Press("TZ_MainMenuCanvas/CarSelection/Customize");
    const GameObject& car = game::TZ_MainMenuHandler::Instance()->currentCar->gameObject();
    const GameObject& screen = At("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel");
    for (const std::string category : {"PAINT", "WHEELS", "UPGRADES", "DECALS", "NEON", "SPOILER", "SIREN"}) {
        SCOPED_TRACE(category);
        Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/" + category);
        // Each category button opens the panel named after it with Class added, so PAINT opens
        // PAINTClass.
        ASSERT_TRUE(
            At("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/" + category + "Class").activeInHierarchy());
        std::string name = "customisation_" + category;
        // PAINT becomes customisation_paint. The cast to unsigned char is needed because tolower
        // is undefined for negative values other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const platform::Picture frame = Shot(name);
        // The car stands clear of the panels, in its paint.
        ExpectBodyPaintOnScreen(frame, car);
        ExpectLabelsRead(frame, screen);
    }
}

// A caption too long for its tile at its font size is drawn smaller, inside the tile's caption area.
TEST_P(ScreensFrameTest, ACaptionTooLongForItsTileIsDrawnSmallerInsideIt) {
    OpenGarage();
    Press("TZ_MainMenuCanvas/CarSelection/Customize");
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/DECALS");
    platform::Text& caption = *At("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/DECALSClass/Decal0/Text")
                                   .GetComponent<platform::Text>();
    ASSERT_EQ(caption.text(), "STRIPES");
    const platform::FittedText fit = platform::FitLabel(platform::Font::Bundled(), caption);
    // Font sizes are meant for a screen 1080 high: a size of 30 would be 30 * 720 / 1080 = 20
    // pixels at a height of 720. If the caption fitted at its full size, the comparison below
    // would prove nothing about shrinking.
    ASSERT_LT(fit.pixelSize, static_cast<int>(std::lround(static_cast<float>(caption.fontSize()) *
                                                          (static_cast<float>(height_) / 1080.0f))))
        << "the caption needs to shrink";
    const platform::Picture with = Shot("decal_caption");
    caption.SetText("");
    const platform::Picture without = Shot("decal_caption_without");
    ExpectChangeOnlyInside(with, without, caption.GetComponent<platform::RectTransform>()->screenRect(),
                           0.05f);
}

TEST_P(ScreensFrameTest, AShopShowsABoughtItemWithoutItsPriceBesideItemsForSale) {
    game::TZ_API::AddCurrency(20000);
    OpenGarage();
    Press("TZ_MainMenuCanvas/CarSelection/Customize");
    Press("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/MainCustomLayout/PAINT");
    const std::string shop = "TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel/PAINTClass/";
    // Taken before the purchase, because the strip is switched off by it and its place is examined
    // afterwards.
    const platform::Rect strip = RectOf(shop + "Paint1/Buy");
    Press(shop + "Paint1/Buy");
    ASSERT_FALSE(At(shop + "Paint1/Buy").activeSelf()) << "bought";
    const platform::Picture frame = Shot("shop_bought_and_for_sale");
    ExpectLabelsRead(frame, At("TZ_MainMenuCanvas/TZ_ModHandler/ModCarPanel"));

    // The bought paint shows its colour where its price was; the others still show their price strip.
    const auto expectColour = [&frame](platform::Rect area, platform::Color colour, const char* what) {
        // The area is drawn in by 4 pixels to keep the edges out of the mean; the tolerance of
        // 0.12 is about 30 of the 255 steps.
        const Rgb mean = Mean(frame, {area.min + platform::Vec2(4.0f), area.max - platform::Vec2(4.0f)});
        EXPECT_NEAR(mean.r / 255.0f, colour.r, 0.12f) << what;
        EXPECT_NEAR(mean.g / 255.0f, colour.g, 0.12f) << what;
        EXPECT_NEAR(mean.b / 255.0f, colour.b, 0.12f) << what;
    };
    expectColour(strip, At(shop + "Paint1").GetComponent<platform::Image>()->color(), "the bought paint");
    const platform::Rect forSale = RectOf(shop + "Paint2/Buy");
    EXPECT_GT(InkContrast(frame, forSale), 4.5f) << "a price on the strip";
    // Only a narrow piece at the left end of the strip is averaged, 16 pixels wide, to keep the
    // price's characters out of its colour.
    const Rgb stripColour =
        Mean(frame, {forSale.min + platform::Vec2(4.0f), {forSale.min.x + 20.0f, forSale.max.y - 4.0f}});
    EXPECT_NEAR(stripColour.r / 255.0f, scenes::ui::kAccent.r, 0.12f)
        << "the price strip of a paint for sale";
    EXPECT_NEAR(stripColour.g / 255.0f, scenes::ui::kAccent.g, 0.12f)
        << "the price strip of a paint for sale";
}

// The options panel of the garage and of the pause menu shows in its boxes which steering type and
// which quality level are chosen: the chosen box has its lighter mark, the others none.
TEST_P(ScreensFrameTest, TheOptionsShowTheChosenSteeringAndQuality) {
    const std::array<const char*, 7> boxes = {"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick",
                                              "Low",         "Medium",        "High"};
    // The boxes that show a mark: their middle stands out from their rim.
    const auto marked = [&boxes](const platform::Picture& frame, const std::string& panel) {
        // The names are joined in the order of the array, steering types before quality levels, so
        // one comparison covers both groups. A second mark in a group would add a word and fail
        // the test.
        std::string shown;
        for (const char* box : boxes) {
            const platform::Rect area = RectOf(panel + box);
            const Rgb middle = Mean(frame, Around(area.center(), area.size().x * 0.15f));
            // A patch of 4 by 4 pixels just inside the box's corner, which the mark in the middle
            // does not reach.
            const Rgb rim = Mean(frame, {area.min + platform::Vec2(2.0f), area.min + platform::Vec2(6.0f)});
            if (middle.luminance() > rim.luminance() + 40.0f)
                shown += (shown.empty() ? "" : " ") + std::string(box);
        }
        return shown;
    };
    OpenGarage();
    Press("TZ_MainMenuCanvas/OptionsButton");
    const std::string garage = "TZ_MainMenuCanvas/OptionsMenu/OptionsPanel/";
    // Nothing has been pressed in the panel yet, so these are the choices a new player starts
    // with.
    EXPECT_EQ(marked(Shot("options_garage"), garage), "Touchscreen High");
    Press(garage + "Low");
    Press(garage + "Joystick");
    EXPECT_EQ(marked(Shot("options_garage_low_joystick"), garage), "Joystick Low");

    engine_->Scenes().LoadScene(scenes::kDayRaceScene);
    Frames(300);
    Press("TZ_RaceMenus/PauseButton");
    Press("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons/OptionsButton");
    const std::string pause = "TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/OptionsMenu/OptionsPanel/";
    // The pause menu has to show what was chosen in the garage, before anything is pressed in this
    // panel.
    EXPECT_EQ(marked(Shot("options_pause"), pause), "Joystick Low");
    Press(pause + "SteeringWheel");
    Press(pause + "Medium");
    EXPECT_EQ(marked(Shot("options_pause_medium_wheel"), pause), "SteeringWheel Medium");
}

TEST_P(ScreensFrameTest, TheResultsReadBesideTheEndMenu) {
    engine_->Scenes().LoadScene(scenes::kDayRaceScene);
    Frames(300);  // the countdown, then the race
    game::TZ_GamePlayHandler* session = game::TZ_GamePlayHandler::Instance();
    ASSERT_TRUE(session != nullptr && session->player);
    session->CrashedPlayer(*session->player, {4500, 360, 710, 607});
    // The crash screen has to exist before its button can be pressed, since At throws for an
    // object it cannot find.
    Frames(90);
    Press("TZ_CrashedUI(Clone)/ContinueButton", 200);
    const auto* results = platform::FindObjectOfType<game::TZ_UIGameOverPanel>();
    ASSERT_TRUE(results != nullptr && results->NEW3XOFFER->activeInHierarchy());
    ASSERT_TRUE(At("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons").activeInHierarchy())
        << "the end menu is up";
    const platform::Picture frame = Shot("results");
    ExpectLabelsRead(frame, *results->NEW3XOFFER);
    ExpectLabelsRead(frame, At("TZ_RaceMenus/TZ_UIOptionsHandler/PausedMenu/PausedButtons"));
    // The four amounts passed with the crash add up to 4500 + 360 + 710 + 607 = 6177, and the
    // offer shows three times that, 18531.
    EXPECT_EQ(results->totalMoney3x1->text(), "18531");
}

// Runs each TEST_P above once for every size in the list, with SizeName supplying the ending of
// the test's name.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensFrameTest, test_support::PhoneSizes(), test_support::SizeName);

}  // namespace
}  // namespace window_test
