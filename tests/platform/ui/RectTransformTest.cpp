/*
 * Checks how anchors, pivot, position and size turn into rectangles, first in canvas units and
 * then in screen pixels. The first test places one element per case inside a fixed panel and
 * compares the computed rectangle. The second keeps one button in the top right corner and changes
 * the screen size and scale mode around it, so the same layout is read at several scale factors.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(RectTransformTest, PlacesElementsInsideTheirParent) {
    struct Case {
        const char* name;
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
    // Stretched anchors make the size relative to the parent: 400 x 200 plus (-20, -40) is 380 x
    // 160 around the centre (300, 200), giving (110, 120) to (490, 280). With equal anchors the
    // size is absolute: "offset from centre" puts the pivot at (300 - 500, 200 + 20) = (-200,
    // 220), and half of 100 x 50 on either side gives the expected box. Nothing is clamped to the
    // parent.
    for (const Case& c : cases) {
        Engine engine({});
        GameObject& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>();
        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvasObject.transform());
        auto& panelRect = panel.AddComponent<RectTransform>();
        panelRect.SetAnchors({0, 0}, {0, 0});
        panelRect.SetPivot({0, 0});
        panelRect.SetAnchoredPosition({100, 100});
        panelRect.SetSizeDelta({400, 200});
        // The element's parent rectangle must be found beyond this object, in the panel.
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
    // Anchor and pivot both at the top right make the button grow left and down from the corner:
    // 960 - 200 = 760 and 540 - 100 = 440.
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({200, 100});

    EXPECT_EQ(canvasRect.screenRect(), (Rect{{0, 0}, {960, 540}}));
    EXPECT_EQ(rect.screenRect(), (Rect{{760, 440}, {960, 540}}));

    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1920, 1080});
    // 960 / 1920 = 0.5. The canvas then measures 1920 x 1080 units on the 960 x 540 screen, so the
    // button's 200 x 100 units take up 100 x 50 pixels.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.size(), (Vec2{1920, 1080}));
    EXPECT_EQ(rect.canvasRect(), (Rect{{1720, 980}, {1920, 1080}}));
    EXPECT_EQ(rect.screenRect(), (Rect{{860, 490}, {960, 540}}));

    // A screen twice as wide but as tall as the reference: width match doubles, height match keeps.
    Screen::Current().SetSize({3840, 1080});
    // Read without touching the canvas again, so the scale has to follow the screen. The match is
    // still at its default, which uses the width: 3840 / 1920 = 2.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    canvas.SetMatchWidthOrHeight(1.0f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    canvas.SetMatchWidthOrHeight(0.5f);
    // Halfway between the two, the factors blend geometrically: 2^0.5 * 1^0.5 is about 1.414,
    // where a plain average would give 1.5.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), std::sqrt(2.0f));
}

}  // namespace
}  // namespace platform
