/*
 * Checks the way from anchors to pixels. Anchors, pivot, position and size delta give a rectangle
 * in canvas units, the canvas's scale factor turns it into screen pixels, and the Transforms from
 * the element up to the canvas then move, turn or scale what shows. canvasRect() and screenRect()
 * give the layout alone, while screenPlacement(), ShowsAt(), shownScreenRect() and ShownPoint()
 * take the Transforms into account. The tests build small object trees under a root canvas, with
 * an Engine created before Screen or GameObject is used, and compare against written-out
 * coordinates. Affine2 is also tested on its own.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace platform {
namespace {

// The size is the span between the anchors plus the size delta, and the position shifts the pivot
// from its place in that span. For the stretched case the span is the panel's 400 x 200, less 20
// and 40 leaves 380 x 160, and centred on (300, 200) that is (110, 120) to (490, 280). The offset
// case puts the centre at (300 - 500, 200 + 20) = (-200, 220): an element may lie outside its
// parent and isn't clamped to it.
TEST(RectTransformTest, PlacesElementsInsideTheirParent) {
    struct Case {
        const char* name;
        // Anchors and pivot are fractions, from 0 at the left or bottom to 1 at the right or top.
        // Position and size are in canvas units.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // The parent panel covers (100, 100) to (500, 300) of a 1920 x 1080 canvas.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{250, 175}, {350, 225}}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-500, 20},
         {100, 50},
         {{-250, 195}, {-150, 245}}},
        {"pinned bottom-left, pivot at corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {20, 20},
         {{110, 110}, {130, 130}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {{110, 120}, {490, 280}}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {{100, 270}, {500, 300}}},
    };
    for (const Case& c : cases) {
        // The Engine lives for one pass of the loop, so each case builds its tree under a new one.
        Engine engine({});
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>();
        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvasObject.transform());
        auto& panelRect = panel.AddComponent<RectTransform>();
        // Anchored and pivoted at the canvas's bottom-left corner, the panel gets the same
        // rectangle whatever size the canvas has.
        panelRect.SetAnchors({0, 0}, {0, 0});
        panelRect.SetPivot({0, 0});
        panelRect.SetAnchoredPosition({100, 100});
        panelRect.SetSizeDelta({400, 200});
        // The element has to look past this object to the panel for its parent rectangle; the
        // expected values are measured from the panel.
        GameObject& holder = GameObject::Create("Holder");  // no rect of its own
        holder.transform().SetParent(&panel.transform());
        GameObject& element = GameObject::Create("Element");
        element.transform().SetParent(&holder.transform());
        auto& rect = element.AddComponent<RectTransform>();
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.position);
        rect.SetSizeDelta(c.size);

        const Rect actual = rect.canvasRect();
        EXPECT_EQ(actual, c.expected) << c.name << ": got (" << actual.min.x << ", " << actual.min.y
                                      << ") to (" << actual.max.x << ", " << actual.max.y << ")";
    }
}

// Follows one button, pinned to the canvas's top-right corner, through changes of screen size and
// scale settings. Nothing is laid out again by an explicit call, so the getters have to reflect
// the latest settings each time they are read.
TEST(RectTransformTest, RootCanvasCoversTheScreenAndScalesToIt) {
    Engine engine({});
    Screen::Current().SetSize({960, 540});
    GameObject& canvasObject = GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    auto& canvasRect = canvasObject.AddComponent<RectTransform>();
    canvasRect.SetSizeDelta({5, 5});  // ignored: a root canvas covers the screen
    GameObject& button = GameObject::Create("Button");
    button.transform().SetParent(&canvasObject.transform());
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({200, 100});

    // Before a scale mode is set, one canvas unit is one pixel: the 200 x 100 button starts at
    // (960 - 200, 540 - 100) = (760, 440).
    EXPECT_EQ(canvasRect.screenRect(), (Rect{{0, 0}, {960, 540}}));
    EXPECT_EQ(rect.screenRect(), (Rect{{760, 440}, {960, 540}}));

    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1920, 1080});
    // 960 / 1920 and 540 / 1080 are both 0.5, so the way width and height are weighed doesn't
    // matter yet. The canvas is 960 / 0.5 = 1920 units wide, and the button keeps its 200 x 100
    // units but covers only 100 x 50 pixels.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), (Vec2{1920, 1080}));
    EXPECT_EQ(rect.canvasRect(), (Rect{{1720, 980}, {1920, 1080}}));
    EXPECT_EQ(rect.screenRect(), (Rect{{860, 490}, {960, 540}}));

    // A screen twice as wide but as tall as the reference: width match doubles, height match keeps.
    Screen::Current().SetSize({3840, 1080});
    // The width ratio is 3840 / 1920 = 2 and the height ratio 1080 / 1080 = 1. Width alone counts
    // until the match is changed.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    canvas.SetMatchWidthOrHeight(1.0f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    // Halfway between the two is their geometric mean, sqrt(2 * 1), about 1.414, and not the
    // average 1.5.
    canvas.SetMatchWidthOrHeight(0.5f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), std::sqrt(2.0f));

    // Expanding keeps the whole reference area on the screen, whichever side it has to spare.
    canvas.SetScreenMatchMode(Canvas::ScreenMatchMode::Expand);
    // Expand takes the smaller ratio, min(2, 1) = 1, so the spare width shows up as a canvas wider
    // than the reference.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(canvas.size(), (Vec2{3840, 1080}));
    Screen::Current().SetSize({1024, 768});
    // Now the width is the tight side: 1024 / 1920 = 0.533 is less than 768 / 1080 = 0.711. The
    // height in units becomes 768 / 0.533 = 1440, more than the reference's 1080.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1024.0f / 1920.0f);
    EXPECT_FLOAT_EQ(canvas.size().x, 1920.0f);
    EXPECT_FLOAT_EQ(canvas.size().y, 1440.0f);
}

// Where the corners of the layout's rectangle show, from its bottom-left corner counter-clockwise.
std::array<Vec2, 4> ShownCorners(const RectTransform& rect) {
    const Rect area = rect.screenRect();
    // The placement maps points of the laid-out screen rectangle to where they show, so it takes
    // pixels and gives pixels. All four corners are needed, since a turned rectangle can't be told
    // from two.
    const Affine2 placement = rect.screenPlacement();
    return {placement(area.min), placement({area.max.x, area.min.y}), placement(area.max),
            placement({area.min.x, area.max.y})};
}

// A 960 x 540 screen over a 1920 x 1080 reference (half a pixel per canvas unit): a panel of 400 x 200
// units in the middle (pivot at the screen's centre, (480, 270)) holds a 100 x 50 button whose centre
// sits 100 units to the right of the panel's, through a holder without a rectangle of its own. Laid out,
// the button covers (505, 257.5) to (555, 282.5).
class PlacementTest : public ::testing::Test {
  protected:
    // The panel and the button keep their default anchors and pivot, which put them at their
    // parent's centre. In pixels the button's centre is 480 + 100 * 0.5 = 530 and its size 50 x
    // 25.
    void SetUp() override {
        Screen::Current().SetSize({960, 540});
        GameObject& canvasObject = GameObject::Create("Canvas");
        auto& canvas = canvasObject.AddComponent<Canvas>();
        canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        canvas.SetReferenceResolution({1920, 1080});
        canvasObject.AddComponent<RectTransform>();
        panel = &GameObject::Create("Panel").transform();
        panel->SetParent(&canvasObject.transform());
        panel->gameObject().AddComponent<RectTransform>().SetSizeDelta({400, 200});
        holder = &GameObject::Create("Holder").transform();
        holder->SetParent(panel);
        button = &GameObject::Create("Button").transform();
        button->SetParent(holder);
        rect = &button->gameObject().AddComponent<RectTransform>();
        rect->SetAnchoredPosition({100, 0});
        rect->SetSizeDelta({100, 50});
    }

    // Built with the fixture, before SetUp() uses Screen and GameObject. The pointers below refer
    // to objects created under it and own nothing.
    Engine engine{{}};
    Transform* panel = nullptr;
    Transform* holder = nullptr;
    Transform* button = nullptr;
    RectTransform* rect = nullptr;
};

// The order of the corners is part of the check, not just the area covered. A quarter turn takes
// the bottom-left corner's offset from the pivot, (-25, -12.5), to (12.5, -25), which is (542.5,
// 245). On the card turned about its vertical axis x becomes 960 - x, so 505 shows at 455 and the
// corners run clockwise.
TEST_F(PlacementTest, ElementsShowWhereTheTransformsAboveThemMoveTurnAndScaleThem) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the nodes as arguments.
        void (*arrange)(Transform& panel, Transform& holder, Transform& button);
        std::array<Vec2, 4> expected;
    };
    // In the last case the panel's (-200, 100) units are (-100, 50) pixels, which brings the
    // button's pivot to (430, 320). The half turn then takes its bottom-left corner from (-25,
    // -12.5) to (25, 12.5) beside it, at (455, 332.5). Turning about the laid-out pivot instead
    // would land elsewhere.
    const Case cases[] = {
        {"laid out",
         [](Transform&, Transform&, Transform&) {},
         {{{505, 257.5f}, {555, 257.5f}, {555, 282.5f}, {505, 282.5f}}}},
        {"moved 20 units right: 10 pixels",
         [](Transform&, Transform&, Transform& b) {
             b.SetLocalPosition({20, 0, 0});
         },
         {{{515, 257.5f}, {565, 257.5f}, {565, 282.5f}, {515, 282.5f}}}},
        {"shrunk about its pivot",
         [](Transform&, Transform&, Transform& b) {
             b.SetLocalScale({0.5f, 0.5f, 1});
         },
         {{{517.5f, 263.75f}, {542.5f, 263.75f}, {542.5f, 276.25f}, {517.5f, 276.25f}}}},
        {"turned a quarter about its pivot",
         [](Transform&, Transform&, Transform& b) {
             b.SetLocalEulerAngles({0, 0, 90});
         },
         {{{542.5f, 245}, {542.5f, 295}, {517.5f, 295}, {517.5f, 245}}}},
        {"inside a panel grown twice (about the panel's pivot)",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalScale({2, 2, 1});
         },
         {{{530, 245}, {630, 245}, {630, 295}, {530, 295}}}},
        {"inside a holder that shrinks about the panel's pivot",
         [](Transform&, Transform& h, Transform&) {
             h.SetLocalScale({0.5f, 0.5f, 1});
         },
         {{{492.5f, 263.75f}, {517.5f, 263.75f}, {517.5f, 276.25f}, {492.5f, 276.25f}}}},
        {"on a card turned half about its vertical axis: mirrored",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalEulerAngles({0, 180, 0});
         },
         {{{455, 257.5f}, {405, 257.5f}, {405, 282.5f}, {455, 282.5f}}}},
        {"a panel moved and the button turned: the turn is about the moved pivot",
         [](Transform& p, Transform&, Transform& b) {
             p.SetLocalPosition({-200, 100, 0});
             b.SetLocalEulerAngles({0, 0, 180});
         },
         {{{455, 332.5f}, {405, 332.5f}, {405, 307.5f}, {455, 307.5f}}}},
    };
    for (const Case& c : cases) {
        // The cases share one tree, so the Transforms go back to neutral first; otherwise a case
        // would add to the one before it.
        for (Transform* node : {panel, holder, button}) {
            node->SetLocalPosition({});
            node->SetLocalRotation(math::Identity());
            node->SetLocalScale({1, 1, 1});
        }
        c.arrange(*panel, *holder, *button);
        const std::array<Vec2, 4> shown = ShownCorners(*rect);
        for (std::size_t corner = 0; corner < 4; ++corner) {
            EXPECT_NEAR(shown[corner].x, c.expected[corner].x, 1e-3f) << c.name << ", corner " << corner;
            EXPECT_NEAR(shown[corner].y, c.expected[corner].y, 1e-3f) << c.name << ", corner " << corner;
        }
    }
}

TEST_F(PlacementTest, TheElementTakesThePointerWhereItShows) {
    EXPECT_TRUE(rect->ShowsAt({530, 270}));
    // The centre moves from (530, 270) to (330, 270), and the steps below build on that position.
    button->SetLocalPosition({-400, 0, 0});  // 200 pixels to the left
    EXPECT_FALSE(rect->ShowsAt({530, 270})) << "not where it is laid out";
    EXPECT_TRUE(rect->ShowsAt({330, 270}));
    button->SetLocalEulerAngles({0, 0, 90});  // now 25 wide and 50 tall
    EXPECT_TRUE(rect->ShowsAt({330, 290}));
    // Before the turn this point was inside, as the button reached to x = 355; now it ends at
    // 342.5.
    EXPECT_FALSE(rect->ShowsAt({350, 270}));
    // The upright box around the turned button: 330 - 12.5 on the left and 270 + 25 at the top.
    const Rect bounds = rect->shownScreenRect();
    EXPECT_NEAR(bounds.min.x, 317.5f, 1e-3f);
    EXPECT_NEAR(bounds.max.y, 295.0f, 1e-3f);
    // The argument is a fraction of the rectangle, here the middle of its right edge. The quarter
    // turn carries that edge to the top, 25 pixels above the centre.
    const Vec2 rightEnd = rect->ShownPoint({1.0f, 0.5f});  // turned up
    EXPECT_NEAR(rightEnd.x, 330.0f, 1e-3f);
    EXPECT_NEAR(rightEnd.y, 295.0f, 1e-3f);
    button->SetLocalScale({0, 1, 1});  // flattened: it shows nowhere
    EXPECT_FALSE(rect->ShowsAt({330, 270}));
    // The root canvas's own Transform moves nothing: the canvas covers the screen.
    button->SetLocalScale({1, 1, 1});
    button->SetLocalEulerAngles({});
    // The panel's parent is the canvas. The button still has its own offset of -400 units, so it
    // is expected at (330, 270) as before.
    panel->parent()->SetLocalPosition({1000, 1000, 0});
    EXPECT_TRUE(rect->ShowsAt({330, 270}));
}

TEST(Affine2Test, AMapUndoneByItsInverseGivesThePointBack) {
    // The determinant is 0 * 0 - 2 * (-3) = 6, so the map can be undone. It turns, stretches
    // unevenly and shifts, so a mix-up of axes or a forgotten shift would show.
    const Affine2 map{{0.0f, 2.0f}, {-3.0f, 0.0f}, {10.0f, 20.0f}};
    const std::optional<Affine2> inverse = map.Inverse();
    ASSERT_TRUE(inverse.has_value());
    const Vec2 point{7.0f, -4.0f};
    const Vec2 back = (*inverse)(map(point));
    EXPECT_NEAR(back.x, point.x, 1e-4f);
    EXPECT_NEAR(back.y, point.y, 1e-4f);
    // A default Affine2 is the identity, and composing with it changes nothing.
    EXPECT_EQ((map * Affine2{})(point), map(point));
    // (1, 0) and (2, 0) are parallel, so the determinant is 0 and the plane collapses onto a line.
    // Inverse() reports that with an empty optional, which callers have to check.
    EXPECT_FALSE((Affine2{{1.0f, 0.0f}, {2.0f, 0.0f}, {}}).Inverse().has_value()) << "a flat map";
}

}  // namespace
}  // namespace platform
